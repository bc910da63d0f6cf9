#pragma once
// The "Save Wheel" dialog: the player gives a wheel its reference description before it is saved.

#include <QDialog>

class QLineEdit;
class QPushButton;
class tFilteredWheel;

class TSaveWheel : public QDialog
{
    Q_OBJECT
public:
    explicit TSaveWheel(const QString &reference, QWidget *parent = nullptr);

    QString Description() const;

    QLineEdit *edDescription = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnDontSave = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

// Shows the dialog with the wheel's reference text; on "Save" the edited text becomes the
// reference and true is returned.
bool AskWheelDescription(tFilteredWheel &wheel, QWidget *parent = nullptr);
