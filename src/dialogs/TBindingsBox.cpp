/*
 * Lists controller bindings in a three-column tree and changes them only through the caller's
 * callbacks. Choosing a takeover mode calls setTakeover and deleting calls forget, each with the
 * selected control's name. The rows change only when the caller passes new ones to setRows. Each
 * item keeps the control name and the takeover index as user data in columns 0 and 2, which the
 * selection and the combo read back. setRows tries to keep the selection across a refresh.
 */
#include "TBindingsBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

QStringList TBindingsBox::takeoverNames()
{
    // The list position is the takeover value stored per row and passed to setTakeover: 0 Pick-up,
    // 1 Jump, 2 Scale.
    return {QStringLiteral("Pick-up"), QStringLiteral("Jump"), QStringLiteral("Scale")};
}

TBindingsBox::TBindingsBox(const QList<Row>& rows, Callbacks callbacks, QWidget* parent)
    : QDialog(parent), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("BindingsBox"));
    setWindowTitle(QStringLiteral("Controller Bindings"));

    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("List"));
    List->setAccessibleName(QStringLiteral("Controller bindings"));
    List->setRootIsDecorated(false);
    List->setAllColumnsShowFocus(true);
    List->installEventFilter(this);
    List->setHeaderLabels({QStringLiteral("Control"), QStringLiteral("Message"), QStringLiteral("Takeover")});
    List->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* takeoverLabel = new QLabel(QStringLiteral("&Takeover"), this);
    cmbTakeover = new QComboBox(this);
    cmbTakeover->setObjectName(QStringLiteral("cmbTakeover"));
    cmbTakeover->setAccessibleName(QStringLiteral("Takeover of the selected binding"));
    cmbTakeover->addItems(takeoverNames());
    takeoverLabel->setBuddy(cmbTakeover);

    btnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setAccessibleName(QStringLiteral("Delete binding"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);

    connect(List, &QTreeWidget::currentItemChanged, this, &TBindingsBox::showSelection);
    connect(btnDelete, &QPushButton::clicked, this, &TBindingsBox::deleteSelected);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // activated fires only on a user's choice, not when showSelection sets the index, so bringing
    // the combo in line with the selection never calls back.
    connect(cmbTakeover, &QComboBox::activated, this, [this](int index) {
        if (const QString control = selectedControl(); !control.isEmpty() && m_callbacks.setTakeover)
            m_callbacks.setTakeover(control, index);
    });

    auto* row = new QHBoxLayout;
    row->addWidget(takeoverLabel);
    row->addWidget(cmbTakeover);
    row->addStretch();
    row->addWidget(btnDelete);
    row->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List);
    layout->addLayout(row);
    resize(420, 300);
    setRows(rows);
}

void TBindingsBox::setRows(const QList<Row>& rows)
{
    // Read before clear(), which deletes the items and the current selection with them.
    const QString keep = selectedControl();
    const int keepRow = List->currentIndex().row();
    List->clear();
    QTreeWidgetItem* current = nullptr;
    const QStringList names = takeoverNames();
    for (const Row& r : rows) {
        // names.value gives an empty string for a takeover outside 0..2, leaving that column
        // blank.
        auto* item = new QTreeWidgetItem(List, {r.control, r.message, names.value(r.takeover)});
        item->setData(0, Qt::UserRole, r.control);
        item->setData(2, Qt::UserRole, r.takeover);
        if (r.control == keep)
            current = item;
    }
    // When the kept control is gone, as after a delete, the same row number is chosen, clamped to
    // the list: deleting row 4 of five selects the new last row, 3. With no earlier selection
    // keepRow is -1, which clamps to the first row.
    if (!current && List->topLevelItemCount() > 0)
        current = List->topLevelItem(std::clamp(keepRow, 0, List->topLevelItemCount() - 1));
    // With no rows current stays null, and showSelection then disables Delete and the combo.
    List->setCurrentItem(current);
    showSelection();
}

QString TBindingsBox::selectedControl() const
{
    const QTreeWidgetItem* item = List->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void TBindingsBox::showSelection()
{
    const QTreeWidgetItem* item = List->currentItem();
    btnDelete->setEnabled(item != nullptr);
    cmbTakeover->setEnabled(item != nullptr);
    if (item)
        cmbTakeover->setCurrentIndex(item->data(2, Qt::UserRole).toInt());
}

void TBindingsBox::deleteSelected()
{
    // Does nothing with no selection or no forget callback; the row leaves the list only when the
    // caller answers with setRows.
    if (const QString control = selectedControl(); !control.isEmpty() && m_callbacks.forget)
        m_callbacks.forget(control);
}

bool TBindingsBox::eventFilter(QObject* watched, QEvent* event)
{
    // The Delete key on the list deletes its selected binding; read where the
    // list gets it, so a window not yet active by the time it comes still
    // acts on it.
    if (watched == List && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteSelected();
        // Returning true keeps the key from the list's own handling.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
