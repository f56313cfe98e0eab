#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QComboBox;
class QPushButton;
class QTreeWidget;

// "Controller Bindings": which controller message drives which control, and
// how each takes over. A view: it is given the rows and calls back to delete
// a binding or change its takeover; the caller hands it the rows again.
class TBindingsBox : public QDialog
{
    Q_OBJECT
public:
    struct Row
    {
        QString control; // "Fader 3"
        QString message; // "CC 7, channel 1"
        int takeover = 0; // index into takeoverNames()
    };
    struct Callbacks
    {
        std::function<void(const QString& control)> forget;
        std::function<void(const QString& control, int takeover)> setTakeover;
    };
    // "Pick-up", "Jump", "Scale".
    static QStringList takeoverNames();

    TBindingsBox(const QList<Row>& rows, Callbacks callbacks, QWidget* parent = nullptr);
    void setRows(const QList<Row>& rows);

    QTreeWidget* List = nullptr;
    QComboBox* cmbTakeover = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;

    // Deletes the selected binding (Delete button, Delete key).
    void deleteSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSelection();
    QString selectedControl() const;

    Callbacks m_callbacks;
};
