/*
 * Builds a modal preferences dialog from a flags byte and the configuration's history folder.
 * Three check boxes each mirror one bit of the byte, and a line edit with a browse button holds
 * the folder. Save checks that the folder holds at least one *.qvh file before writing it to the
 * configuration and accepting. Flags reads the boxes back into a byte. ShowPreferences runs the
 * dialog and overwrites the caller's flags only when it is accepted.
 */
#include "ui/optionsform.h"
#include "ui/usermessages.h"

#include "base/davutils_files.h"
#include "ui/usermessages.h"
#include "ui/basedata.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

// Each box starts from its own bit of flags; for example, flags 5 (ShowSplash | CheckNews) checks
// the splash and news boxes and leaves the upgrade box clear.
TOptionsForm::TOptionsForm(uint8_t flags, TBaseData &config, QWidget *parent) : QDialog(parent), fConfig(config)
{
    setObjectName(QStringLiteral("TOptionsForm"));
    setWindowTitle(tr("Preferences"));
    setProperty("helpContext", kHelpContext);

    ckShowSplash = new QCheckBox(tr("Show Splash Screen on Startup"), this);
    ckShowSplash->setObjectName(QStringLiteral("ckShowSplash"));
    ckShowSplash->setToolTip(tr("Shows About box when program starts."));
    ckAutoCheck = new QCheckBox(tr("Automatically check for upgrades"), this);
    ckAutoCheck->setObjectName(QStringLiteral("ckAutoCheck"));
    ckAutoCheck->setToolTip(tr("Check for upgrades when program starts. (Requires an Internet connection)."));
    ckCheckNews = new QCheckBox(tr("Check for News from Quorvex"), this);
    ckCheckNews->setObjectName(QStringLiteral("ckCheckNews"));
    ckCheckNews->setToolTip(tr("Check for important message from Quorvex when program starts."));
    ckShowSplash->setChecked(flags & PreferenceFlags::ShowSplash);
    ckAutoCheck->setChecked(flags & PreferenceFlags::CheckVersion);
    ckCheckNews->setChecked(flags & PreferenceFlags::CheckNews);

    auto *folderLabel = new QLabel(tr("History Files Location:"), this);
    // The folder is shown after RemoveTrailingBackslashes; Save passes the text back through
    // IncludeBackslash before building its file pattern.
    edQvhDir = new QLineEdit(RemoveTrailingBackslashes(config.HistoryFolder()), this);
    edQvhDir->setObjectName(QStringLiteral("edQvhDir"));
    edQvhDir->setToolTip(
        tr("Click here to change the folder where Quorvex History files are to be found -- normally ~/mt.\n"
           "The history updater and the other programs of the suite installed there use the same folder."));
    // Wide enough for 28 'W' glyphs of the edit's own font, so the width follows font size rather
    // than a fixed pixel count.
    edQvhDir->setMinimumWidth(edQvhDir->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 28);
    folderLabel->setBuddy(edQvhDir);
    btnBrowse = new QToolButton(this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setText(QStringLiteral("..."));
    btnBrowse->setToolTip(edQvhDir->toolTip());
    connect(btnBrowse, &QToolButton::clicked, this, &TOptionsForm::Browse);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(edQvhDir, 1);
    folderRow->addWidget(btnBrowse);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *save = buttons->addButton(tr("&Save"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("btnSave"));
    save->setDefault(true);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Save is connected instead of accept, so a folder without history files keeps the dialog
    // open.
    connect(save, &QPushButton::clicked, this, &TOptionsForm::Save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ckShowSplash);
    layout->addWidget(ckAutoCheck);
    layout->addWidget(ckCheckNews);
    layout->addSpacing(8);
    layout->addWidget(folderLabel);
    layout->addLayout(folderRow);
    layout->addSpacing(8);
    layout->addWidget(buttons);

    // adjustSize runs first so that rect() holds the laid-out size when the dialog is centred on
    // the primary screen's available area.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

uint8_t TOptionsForm::Flags() const
{
    // The byte is built from scratch, so bits other than the three defined are dropped; only the
    // upgrade box checked gives 2.
    return (ckShowSplash->isChecked() ? PreferenceFlags::ShowSplash : 0)
           | (ckAutoCheck->isChecked() ? PreferenceFlags::CheckVersion : 0)
           | (ckCheckNews->isChecked() ? PreferenceFlags::CheckNews : 0);
}

void TOptionsForm::Browse()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select History Files Directory"),
                                                             edQvhDir->text(), QFileDialog::ShowDirsOnly);
    // A cancelled folder dialog returns an empty string, which leaves the edit unchanged.
    if (!folder.isEmpty())
        edQvhDir->setText(RemoveTrailingBackslashes(folder));
}

void TOptionsForm::Save()
{
    const QString folder = IncludeBackslash(edQvhDir->text().trimmed());
    // A blank entry is refused as well as a folder with no *.qvh match; focus goes back to the
    // edit and the dialog stays open.
    if (edQvhDir->text().trimmed().isEmpty() || !MatchExists(folder + QStringLiteral("*.qvh"))) {
        InfoBox(tr("Selected History Files Folder, %1, does not contain any history files (*.qvh). "
                   "Please choose a different folder.")
                    .arg(folder));
        edQvhDir->setFocus();
        return;
    }
    // Linux folder names are case-sensitive: the folder is kept as written.
    fConfig.SetHistoryFolder(folder);
    accept();
}

bool ShowPreferences(uint8_t &flags, TBaseData &config, QWidget *parent)
{
    // Cancel leaves both flags and the configuration untouched, because only Save writes the
    // folder and only acceptance writes flags.
    TOptionsForm form(flags, config, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    flags = form.Flags();
    return true;
}
