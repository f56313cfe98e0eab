#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

// "MIDI Controller": a read-only reference of the controller numbers the
// console works with. Selecting a node, by mouse or keyboard, shows its
// description below the tree.
class TMIDICtrlBox : public QDialog
{
    Q_OBJECT
public:
    static constexpr QSize DesignSize{566, 587};

    explicit TMIDICtrlBox(QWidget* owner = nullptr);

    QTreeWidget* TreeView1;
    QLabel* Label1;
    QPlainTextEdit* Edit1;

    // Shows the description of the node at its position in the whole tree;
    // a node without one clears the box.
    void TreeView1Change(QTreeWidgetItem* node);

    // The tree's node at a position: the root is 0, its entries 1 to 20.
    QTreeWidgetItem* nodeAt(int position) const;
    int positionOf(const QTreeWidgetItem* node) const;

    // Top-left corner of a dialog of frameSize whose right edge lies on the
    // owner's right edge and whose top lies on the owner's top.
    static QPoint placement(const QRect& ownerFrame, const QSize& frameSize);
    // Places the dialog so against its owner's window.
    void placeBesideOwner();

protected:
    void showEvent(QShowEvent* event) override;
};
