/*
 * Checks the file dialogs that DialogFileCommandUi::createDialog builds from a MixerFileDialog
 * request: their filters, their open or save mode and their starting folder. It also checks that
 * choosing "All Files" lists files without an extension. For that test the dialog is made
 * non-native and shown, and listed() reads the names from its file system model, waiting until the
 * model has filled in.
 */
#include "DialogFileCommandUi.h"
#include "MixerFileDialog.h"
#include "QtPrinters.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The names the dialog lists in `folder`.
QStringList listed(QFileDialog& dialog, const QString& folder)
{
    // The model exists only in Qt's own widget dialog; without it the list comes back empty, which
    // makes the waits below fail rather than crash.
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model)
        return {};
    QStringList names;
    const QModelIndex parent = model->index(folder);
    for (int row = 0; row < model->rowCount(parent); ++row)
        names << model->index(row, 0, parent).data().toString();
    names.sort();
    return names;
}

TEST(DialogFileCommandUiTest, TheDialogsOfferTheTwoFiltersAndStartWhereTheyShould)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    MixerFileDialog open{MixerFileDialog::Mode::Open, {}, dir.path()};
    // createDialog returns a pointer that the caller owns, and unique_ptr deletes the dialog at
    // the end of the scope.
    const std::unique_ptr<QFileDialog> first(DialogFileCommandUi::createDialog(open, nullptr));
    EXPECT_EQ(first->nameFilters(),
              (QStringList{"ZPK64 Tarnovelle File (*.qzf)", "All Files (*.*)"}));
    EXPECT_EQ(first->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(first->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(first->directory().path(), dir.path());

    // The save request names a file under sub while its initial folder is the root; the dialog
    // must start in the file's folder and must not ask before overwriting.
    MixerFileDialog save{MixerFileDialog::Mode::Save, dir.filePath("sub/last.qzf"), QStringLiteral("/")};
    const std::unique_ptr<QFileDialog> again(DialogFileCommandUi::createDialog(save, nullptr));
    EXPECT_EQ(again->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(again->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(again->directory().path(), dir.filePath("sub"));
}

TEST(DialogFileCommandUiTest, AllFilesListsFilesWithoutAnExtension)
{
    QTemporaryDir dir;
    for (const char* name : {"mix.qzf", "notes.txt", "README"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    MixerFileDialog open{MixerFileDialog::Mode::Open, {}, dir.path()};
    const std::unique_ptr<QFileDialog> dialog(DialogFileCommandUi::createDialog(open, nullptr));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->show();
    // The model loads asynchronously, so the check is repeated until it lists only the .qzf file
    // or the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed(*dialog, dir.path()) == QStringList{"mix.qzf"}; }))
        << listed(*dialog, dir.path()).join(',').toStdString();

    // Choose "All Files" as the user does, in the file type box.
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    // setCurrentIndex alone emits neither activated nor textActivated, which Qt emits only on user
    // action, so both signals are emitted by hand just as a real choice would emit them.
    types->setCurrentIndex(1);
    emit types->activated(1);
    emit types->textActivated(types->currentText());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return listed(*dialog, dir.path()) == QStringList{"README", "mix.qzf", "notes.txt"};
    })) << listed(*dialog, dir.path()).join(',').toStdString();
}

} // namespace
