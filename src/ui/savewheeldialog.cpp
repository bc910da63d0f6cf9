#include "ui/savewheeldialog.h"

#include "core/filteredwheel.h"
#include "core/savedwheels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TSaveWheel::TSaveWheel(const QString &reference, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Save Wheel"));
    auto *layout = new QVBoxLayout(this);

    auto *label = new QLabel(tr("Reference Description (optional):"), this);
    edDescription = new QLineEdit(reference, this);
    // The store keeps this many characters; longer text would be cut without a word.
    edDescription->setMaxLength(tSavedWheels::kMaxReference);
    edDescription->setMinimumWidth(edDescription->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 28);
    label->setBuddy(edDescription);
    auto *explanation = new QLabel(tr("(This description will show in the saved wheel index\n"
                                      "and in printed wheel headings. It is not used for any\n"
                                      "other purpose.)"),
                                   this);

    btnSave = new QPushButton(tr("Save"), this);
    btnSave->setToolTip(tr("Save this wheel."));
    btnSave->setDefault(true);
    btnDontSave = new QPushButton(tr("Don't Save"), this);
    btnDontSave->setToolTip(tr("Cancel saving this wheel."));
    connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnDontSave, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnDontSave);

    layout->addWidget(label);
    layout->addWidget(edDescription);
    layout->addWidget(explanation);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
}

QString TSaveWheel::Description() const
{
    return edDescription->text();
}

void TSaveWheel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The caret at the end and nothing selected, so typing adds to the reference. The edit
    // selects everything when it first takes the focus, which happens after this: undo that once
    // the events of showing are through.
    edDescription->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, edDescription, [edit = edDescription] {
        edit->deselect();
        edit->setCursorPosition(int(edit->text().size()));
    });
}

bool AskWheelDescription(tFilteredWheel &wheel, QWidget *parent)
{
    TSaveWheel dialog(wheel.Reference(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    wheel.SetReference(dialog.Description());
    return true;
}
