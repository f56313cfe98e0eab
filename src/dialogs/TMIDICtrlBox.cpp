/*
 * Builds a modal, fixed-size reference dialog: a one-column tree whose root and entries are
 * labelled from ControllerReference nodes, with a caption and a read-only description box stacked
 * below it. currentItemChanged feeds TreeView1Change, which turns the item into a position with
 * positionOf and shows that position's description. nodeAt and positionOf map between items and
 * positions: the root is RootPosition, and position k is the root's child k-1. On each show the
 * dialog is placed so that its right edge and top meet the owner window's.
 */
#include "TMIDICtrlBox.h"

#include "ControllerReference.h"
#include "ReferenceArt.h"
#include "SkinPalette.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Tree, caption and description stack to the dialog's full height.
constexpr int LabelHeight = 17;
// The caption and the description have fixed heights; the tree, with stretch 1, takes the rest of
// DesignSize.
constexpr int DescriptionHeight = 137;
constexpr int TreeIndent = 19;
} // namespace

// Constructs the tree, the caption and the description in the initializer so the body can
// configure them.
TMIDICtrlBox::TMIDICtrlBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint),
      TreeView1(new QTreeWidget(this)), Label1(new QLabel(QStringLiteral("Description"), this)),
      Edit1(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("MIDICtrlBox"));
    setWindowTitle(QStringLiteral("MIDI Controller"));
    setAccessibleName(QStringLiteral("MIDI Controller"));
    // Modal, so it must be closed before the console can be used again.
    setModal(true);
    setFixedSize(DesignSize);

    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("MIDI controllers"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setIndentation(TreeIndent);
    TreeView1->setRootIsDecorated(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);

    // The root carries node 0; its entries follow as direct children.
    auto* root = new QTreeWidgetItem(TreeView1, {ControllerReference::node(0)});
    root->setIcon(0, ReferenceArt::rootIcon());
    const QIcon entry = ReferenceArt::entryIcon();
    // Positions 1 to NodeCount-1 become children in order, so a child's index is its position
    // minus one, which nodeAt and positionOf both assume.
    for (int position = 1; position < ControllerReference::NodeCount; ++position) {
        auto* item = new QTreeWidgetItem(root, {ControllerReference::node(position)});
        item->setIcon(0, entry);
    }
    root->setExpanded(true);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(Edit1);
    Label1->setFixedHeight(LabelHeight);
    Label1->setIndent(4);

    // The description reads like a lit display, in a face that shows letters.
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("Description"));
    Edit1->setReadOnly(true);
    Edit1->setFixedHeight(DescriptionHeight);
    // Read-only but selectable, so a description can be copied.
    Edit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette glass = Edit1->palette();
    glass.setColor(QPalette::Base, SkinPalette::LcdGlass);
    glass.setColor(QPalette::Text, SkinPalette::LcdLit);
    Edit1->setPalette(glass);
    QFont reading = Edit1->font();
    // The description font is enlarged by 15 percent for reading.
    reading.setPointSizeF(reading.pointSizeF() * 1.15);
    Edit1->setFont(reading);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TreeView1, 1);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);

    // Only the new current item matters; the previous one passed by the signal is ignored.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { TreeView1Change(current); });
    // It opens on the root, its description showing.
    TreeView1->setCurrentItem(root);
}

// For a position past the last entry, child() gives null; for a non-root position with no root,
// null is returned as well.
QTreeWidgetItem* TMIDICtrlBox::nodeAt(int position) const
{
    QTreeWidgetItem* root = TreeView1->topLevelItem(0);
    if (position == ControllerReference::RootPosition)
        return root;
    return root ? root->child(position - 1) : nullptr;
}

// Returns -1 for a null item and for any top-level item other than the first; for a child, its
// index plus one.
int TMIDICtrlBox::positionOf(const QTreeWidgetItem* node) const
{
    if (node == nullptr)
        return -1;
    const QTreeWidgetItem* parent = node->parent();
    if (parent == nullptr)
        return TreeView1->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(node)) == 0
                   ? ControllerReference::RootPosition
                   : -1;
    return parent->indexOfChild(const_cast<QTreeWidgetItem*>(node)) + 1;
}

void TMIDICtrlBox::TreeView1Change(QTreeWidgetItem* node)
{
    // A node without a description clears the box, so it never shows the
    // text of another controller.
    Edit1->setPlainText(ControllerReference::description(positionOf(node)));
}

// For example, an owner frame at left 100, width 800 and top 50, with a frame width of 566, gives
// (334, 50).
QPoint TMIDICtrlBox::placement(const QRect& ownerFrame, const QSize& frameSize)
{
    return QPoint(ownerFrame.left() + ownerFrame.width() - frameSize.width(), ownerFrame.top());
}

void TMIDICtrlBox::placeBesideOwner()
{
    // Places against the owner's top-level window; with no parent the dialog stays where it is.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner == nullptr)
        return;
    // Uses the frame size, title bar included, so the outer edges line up.
    move(placement(owner->frameGeometry(), frameGeometry().size()));
}

void TMIDICtrlBox::showEvent(QShowEvent* event)
{
    // Once shown the window frame is known; place it again with it.
    placeBesideOwner();
    // The base handler still runs after placement.
    QDialog::showEvent(event);
}
