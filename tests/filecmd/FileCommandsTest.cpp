/*
 * Exercises the New, Open, Save and Save As commands of FileCommands on a running console from
 * ConsoleFixture, with a RecordingFileCommandUi in place of real dialogs. Each Open or Save As
 * call first queues the path the recorded dialog will answer, where an empty path stands for
 * Cancel. The UI records the dialogs shown, the errors reported and the replace questions asked.
 * Tests compare Snapshots of the setup, status text, bound file, last folder, Save's enabled state
 * and one fader hint before and after a command. They also check the MIDI bytes sent against a
 * refresh built from the same setup, and they produce file faults on disk.
 */
#include "ConsoleFixture.h"
#include "FaderSection.h"
#include "FileCommands.h"
#include "MainMenu.h"
#include "MixerFileCodec.h"
#include "RecordingFileCommandUi.h"
#include "StripNameSection.h"
#include "TQXSlider.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <functional>
#include <sys/resource.h>

// Lets gtest print a setup in failure messages as two telling values instead of its raw bytes.
void PrintTo(const MixerSetup& setup, std::ostream* os)
{
    *os << "setup with first fader value " << setup.Strips[0].FaderValue << ", first name \""
        << setup.stripNames[0].toStdString() << '"';
}

namespace {

// A setup that differs from the defaults in every section and needs no
// correction.
MixerSetup sampleSetup()
{
    MixerSetup setup = MixerSetup::defaults();
    for (int s = 0; s < StripCount; ++s) {
        StripSettings& r = setup.Strips[std::size_t(s)];
        // The per-strip values differ from strip to strip, so a field read from the wrong strip
        // shows up in the comparison.
        r.MidiChannel = 15 - s;
        r.Knob1Value = s;
        r.Knob2Value = 2 * s;
        r.Knob3Value = 3 * s;
        r.Knob4Value = 4 * s;
        r.Knob2Controller = 20 + s;
        r.Group = s % 3;
        r.PanValue = 8 * s;
        r.FaderValue = 50 + s;
        r.OscInterval = 100 + s;
        r.OscController = 1;
        r.OscMin = 2;
        r.OscMax = 100 - s;
        setup.stripNames[std::size_t(s)] = QStringLiteral("S%1").arg(s);
        setup.ChannelLabels[std::size_t(s)] = QStringLiteral("Label %1").arg(s);
    }
    // Strip 4, which is muted, and strip 6, which is on program change, are the two strips that
    // send no control change 7 in a refresh.
    setup.Strips[4].Muted = 1;
    setup.Strips[6].FaderSendType = ProgramChangeStatus;
    setup.Strips[6].FaderController = 5;
    setup.Strips[6].SavedFaderController = 11;
    setup.EffectSettings = {{{64, 4, 100, 20, 0, 0}, {32, 2, 10, 5, 3, 90}}};
    setup.faderLimits[5] = {100, 10};
    setup.faderLimits[6] = {120, 0};
    for (int k = 0; k < KnobCount; ++k)
        setup.knobLimits[std::size_t(k)] = {std::uint8_t(k % 10), std::uint8_t(126 - k % 7)};
    // The empty name and label and the 30-character label check that these lengths come back
    // unchanged after saving and loading.
    setup.stripNames[0] = QString();
    setup.stripNames[1] = QStringLiteral("ABCDE");
    setup.ChannelLabels[2] = QStringLiteral("A label of exactly thirty ch.!");
    setup.ChannelLabels[3] = QString();
    return setup;
}

// The fader messages of a refresh: control change 7 of every strip that is
// neither muted nor on program change, in strip order.
ByteList faderMessagesOf(const MixerSetup& setup)
{
    ByteList messages;
    // For strip 0 of sampleSetup, with channel 15 and fader 50, this gives {0xBF, 7, 50}.
    for (const StripSettings& r : setup.Strips)
        if (r.Muted == 0 && r.FaderSendType == ControlChangeStatus)
            messages.push_back({static_cast<unsigned char>(0xB0 + r.MidiChannel), 7,
                                static_cast<unsigned char>(r.FaderValue)});
    return messages;
}

ByteList controlChange7(const ByteList& sent)
{
    ByteList out;
    for (const Bytes& m : sent)
        if (m.size() == 3 && (m[0] & 0xF0) == 0xB0 && m[1] == 7)
            out.push_back(m);
    return out;
}

class FileCommandsTest : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        // The console is started and the recording UI installed before the log of sent messages is
        // cleared, so each test begins with nothing sent.
        ConsoleFixture::SetUp();
        start();
        installUi();
        clearSent();
    }

    void installUi()
    {
        // files() takes ownership of the UI, and m_ui only points into it; m_ui must therefore be
        // set again after any restart, which installUi does.
        auto ui = std::make_unique<RecordingFileCommandUi>();
        m_ui = ui.get();
        files().setUi(std::move(ui));
    }

    FileCommands& files() { return *m_form->files(); }
    QAction* save1() { return m_form->menu()->Save1; }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }

    void saveAs(const QString& answer)
    {
        // The answer is queued before the command runs, because the command shows its dialog and
        // takes the answer within the call.
        m_ui->answers.push_back(answer);
        files().SaveAs1Click();
    }
    void open(const QString& answer)
    {
        m_ui->answers.push_back(answer);
        files().Open1Click();
    }

    static void writeFile(const QString& file, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.errorString().toStdString();
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray readFile(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // What putting `setup` in place and refreshing everything sends, starting
    // from the controls as New leaves them. Handlers send only for controls
    // that actually move, so the start matters.
    ByteList refreshFromNew(const MixerSetup& setup)
    {
        // New runs first so the controls always start from the same values, and clearing the log
        // around the apply and refresh keeps only what those two send.
        files().New1Click();
        clearSent();
        m_form->mixer().applySetup(setup);
        m_form->mixer().UpdateControls(MixerAspect::All);
        const ByteList messages = sent();
        clearSent();
        return messages;
    }

    // A few edits through the controls and the model, so that the console
    // is neither at its defaults nor at sampleSetup().
    void editConsole()
    {
        // These edits give fader 3 a maximum of 90, strip 2 the name KICK, strip 1 a fader value
        // of 33 and channel 7 the label Bass; later tests check that a failed command leaves all
        // of them in place.
        m_form->mixer().setFaderMaximum(3, 90);
        m_form->mixer().setStripName(2, QStringLiteral("KICK"));
        editStrip(1, [&](StripSettings& r) { r.FaderValue = 33; });
        m_form->mixer().setChannelLabel(7, QStringLiteral("Bass"));
    }

    // Everything a command may change, to compare before and after.
    struct Snapshot
    {
        MixerSetup setup;
        QString status;
        QString mixerFile;
        QString lastDirectory;
        bool save1 = false;
        QString hint7;

        // Defaulted equality compares every field, so any change a command makes causes the before
        // and after snapshots to differ.
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
        friend void PrintTo(const Snapshot& s, std::ostream* os)
        {
            *os << "status \"" << s.status.toStdString() << "\", MixerFile \"" << s.mixerFile.toStdString()
                << "\", LastDirectory \"" << s.lastDirectory.toStdString() << "\", Save1 " << s.save1
                << ", hint \"" << s.hint7.toStdString() << "\", ";
            PrintTo(s.setup, os);
        }
    };
    Snapshot snapshot()
    {
        // hint7 is the tool tip of fader 7, which follows channel label 7 as changed by
        // editConsole.
        return {m_form->mixer().captureSetup(), statusText(),         files().MixerFile,
                m_form->lastDirectory(), save1()->isEnabled(), m_form->faders()->fader(7)->toolTip()};
    }

    RecordingFileCommandUi* m_ui = nullptr;
};

TEST(FileCommandsNames, SaveAsNamesGetTheMixerExtension)
{
    const struct
    {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"/m/mix", "/m/mix.qzf"},
        {"/m/mix.txt", "/m/mix.qzf"},
        {"/m/mix.qzf", "/m/mix.qzf"},
        {"/m/mix.QZF", "/m/mix.qzf"},
        {"/m/my.song.mid", "/m/my.song.qzf"},
        {"/m/mix.", "/m/mix.qzf"},
        {"/m/.hidden", "/m/.hidden.qzf"},
        {"/m.d/mix", "/m.d/mix.qzf"},
    };
    // The last extension of the file name is replaced whatever its case. A dot in the folder part
    // is ignored, a name starting with a dot counts as having no extension, and a trailing dot is
    // dropped before .qzf is added.
    for (const auto& c : cases)
        EXPECT_EQ(FileCommands::withMixerExtension(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.written))
            << c.chosen;

    // folderOf keeps the trailing slash, and it gives an empty string when the name has no folder.
    EXPECT_EQ(FileCommands::folderOf(QStringLiteral("/m/d/mix.qzf")), QStringLiteral("/m/d/"));
    EXPECT_EQ(FileCommands::folderOf(QStringLiteral("/mix.qzf")), QStringLiteral("/"));
    EXPECT_EQ(FileCommands::folderOf(QStringLiteral("mix.qzf")), QString());
}

TEST_F(FileCommandsTest, SaveAsWritesTheWholeSetupUnderTheMixerExtension)
{
    const struct
    {
        const char* chosen;
        const char* written;
    } cases[] = {{"mix", "mix.qzf"}, {"take.txt", "take.qzf"}};
    for (const auto& c : cases) {
        const QString written = path(QString::fromUtf8(c.written));
        saveAs(path(QString::fromUtf8(c.chosen)));

        EXPECT_TRUE(m_ui->errors.isEmpty()) << m_ui->errors.join(',').toStdString();
        // The chosen name itself is never written; only the name with .qzf exists.
        EXPECT_FALSE(QFile::exists(path(QString::fromUtf8(c.chosen))));
        EXPECT_EQ(readFile(written), MixerFileCodec::write(m_form->mixer().captureSetup())) << c.chosen;
        // A whole setup is 4272 bytes, the size that later tests build their short and long files
        // from.
        EXPECT_EQ(QFileInfo(written).size(), 4272);
        EXPECT_EQ(statusText(), QStringLiteral("Mixer File: ") + written + QStringLiteral(" saved."));
        EXPECT_EQ(files().MixerFile, written);
        EXPECT_EQ(files().SaveD.FileName, written);
        EXPECT_EQ(m_form->lastDirectory(), folder());
        EXPECT_TRUE(save1()->isEnabled());
    }
    EXPECT_TRUE(m_ui->replaceQuestions.isEmpty());
    // Saving sends no MIDI, and since no file existed, no replace question was asked.
    EXPECT_TRUE(sent().empty());
}

TEST_F(FileCommandsTest, ASavedFileLoadsBackEveryValueAndSendsTheFullRefresh)
{
    const MixerSetup sample = sampleSetup();
    m_form->mixer().applySetup(sample);
    saveAs(path("sample.qzf"));
    // New must leave the console different from the sample, or the comparison after Open would
    // prove nothing.
    files().New1Click();
    ASSERT_NE(m_form->mixer().captureSetup(), sample);
    clearSent();

    open(path("sample.qzf"));

    EXPECT_TRUE(m_ui->errors.isEmpty()) << m_ui->errors.join(',').toStdString();
    EXPECT_EQ(m_form->mixer().captureSetup(), sample);
    EXPECT_EQ(m_form->names()->box(1)->text(), QStringLiteral("ABCDE"));
    EXPECT_EQ(m_form->faders()->fader(2)->toolTip(), sample.ChannelLabels[2]);
    EXPECT_EQ(m_form->faders()->fader(5)->MinimumValue(), 10);
    EXPECT_EQ(statusText(), QStringLiteral("Mixer File loaded"));
    EXPECT_EQ(files().MixerFile, path("sample.qzf"));
    EXPECT_TRUE(save1()->isEnabled());

    const ByteList opened = sent();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(controlChange7(opened), faderMessagesOf(sample));
    EXPECT_EQ(opened.front(), (Bytes{0xBF, 74, 0})) << "the refresh starts with the knobs";
    // This check runs last because refreshFromNew itself runs New and changes the console.
    EXPECT_EQ(opened, refreshFromNew(sample)) << "Open sends exactly what UpdateControls(1) sends";
}

TEST_F(FileCommandsTest, AFileTooShortChangesNothingAndSaveStillWritesTheEarlierFile)
{
    saveAs(path("earlier.qzf"));
    editConsole();
    // 4000 of the 4272 bytes are too few to read a whole setup.
    const QByteArray shortFile = MixerFileCodec::write(sampleSetup()).left(4000);
    writeFile(path("other/short.qzf"), shortFile);
    // A known status text lets the snapshot show that a failed Open leaves the status alone.
    m_form->status().show(QStringLiteral("Before"));
    const Snapshot before = snapshot();
    clearSent();

    open(path("other/short.qzf"));

    EXPECT_EQ(m_ui->errors, QStringList{QStringLiteral("Read beyond end of file")});
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(m_form->faders()->fader(3)->MaximumValue(), 90);
    EXPECT_EQ(m_form->names()->box(2)->text(), QStringLiteral("KICK"));
    EXPECT_EQ(strip(1).FaderValue, 33);
    EXPECT_EQ(files().MixerFile, path("earlier.qzf"));
    EXPECT_TRUE(sent().empty());

    // The failed Open must not have rebound the file, so Save writes earlier.qzf and leaves the
    // short file as it was.
    editStrip(1, [&](StripSettings& r) { r.FaderValue = 44; });
    files().Save1Click();
    EXPECT_EQ(statusText(), QStringLiteral("Mixer File saved."));
    EXPECT_EQ(readFile(path("earlier.qzf")), MixerFileCodec::write(m_form->mixer().captureSetup()));
    EXPECT_EQ(readFile(path("other/short.qzf")), shortFile);
}

TEST_F(FileCommandsTest, OpenFailuresReportTheirTextAndChangeNothing)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.qzf"));
    writeFile(path("empty.qzf"), {});
    // A file only one byte short still fails, so no partial setup is ever loaded.
    writeFile(path("one-short.qzf"), MixerFileCodec::write(sampleSetup()).chopped(1));
    writeFile(path("plain"), "not a folder");
    const struct
    {
        const char* name;
        const char* error;
    } cases[] = {
        {"missing.qzf", "File not found"},
        {"folder.qzf", "I/O error 21"},
        {"empty.qzf", "Read beyond end of file"},
        {"one-short.qzf", "Read beyond end of file"},
        {"plain/inside.qzf", "I/O error 20"},
    };
    editConsole();
    const Snapshot before = snapshot();
    for (const auto& c : cases) {
        m_ui->errors.clear();
        open(path(QString::fromUtf8(c.name)));
        EXPECT_EQ(m_ui->errors, QStringList{QString::fromUtf8(c.error)}) << c.name;
        EXPECT_EQ(snapshot(), before) << c.name;
    }
    // The sent log is checked once after all five cases, because none of the failures may send
    // anything.
    EXPECT_TRUE(sent().empty());
}

TEST_F(FileCommandsTest, FilesLongerThanASetupAndReadOnlyFilesLoad)
{
    const MixerSetup sample = sampleSetup();
    // The 728 extra bytes after a full setup do not stop the load, and the loaded setup still
    // equals the sample.
    writeFile(path("long.qzf"), MixerFileCodec::write(sample) + QByteArray(728, '\x7f'));
    writeFile(path("locked.qzf"), MixerFileCodec::write(sample));
    // A read-only file still opens, since Open only reads it.
    QFile::setPermissions(path("locked.qzf"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    for (const char* name : {"long.qzf", "locked.qzf"}) {
        files().New1Click();
        open(path(QString::fromUtf8(name)));
        EXPECT_TRUE(m_ui->errors.isEmpty()) << name << ": " << m_ui->errors.join(',').toStdString();
        EXPECT_EQ(m_form->mixer().captureSetup(), sample) << name;
        EXPECT_EQ(statusText(), QStringLiteral("Mixer File loaded")) << name;
    }
}

TEST_F(FileCommandsTest, OutOfRangeValuesAreCorrectedAndCounted)
{
    // The codec writes each spoiled field as it is; loading corrects the field and the status
    // counts the corrections, in the singular when there is one.
    const struct
    {
        std::function<void(MixerSetup&)> spoil;
        const char* status;
    } cases[] = {
        {[](MixerSetup& s) { s.Strips[0].FaderValue = 300; },
         "Mixer File loaded (1 value out of range was corrected)"},
        {[](MixerSetup& s) {
             s.Strips[0].FaderValue = 300;
             s.Strips[1].MidiChannel = 20;
             s.Strips[2].PanValue = -5;
         },
         "Mixer File loaded (3 values out of range were corrected)"},
    };
    for (const auto& c : cases) {
        MixerSetup dirty = sampleSetup();
        c.spoil(dirty);
        writeFile(path("dirty.qzf"), MixerFileCodec::write(dirty));
        clearSent();
        open(path("dirty.qzf"));

        EXPECT_EQ(statusText(), QString::fromUtf8(c.status));
        EXPECT_TRUE(m_ui->errors.isEmpty());
        // The fader value 300 comes back as 127 in both cases.
        EXPECT_EQ(strip(0).FaderValue, 127);
        const ByteList messages = sent();
        ASSERT_FALSE(messages.empty());
        // Every sent message must have a status byte of at least 0x80 and data bytes below 0x80,
        // so no uncorrected value leaks out of the MIDI range.
        for (const Bytes& m : messages) {
            ASSERT_GE(m[0], 0x80);
            for (std::size_t i = 1; i < m.size(); ++i)
                EXPECT_LT(m[i], 0x80) << "data byte " << i << " of a message with status " << int(m[0]);
        }
    }
    // These checks come after the loop, so they show the second case's corrections: channel 20
    // becomes 15 and pan -5 becomes 0.
    EXPECT_EQ(strip(1).MidiChannel, 15);
    EXPECT_EQ(strip(2).PanValue, 0);
}

TEST_F(FileCommandsTest, CancelChangesNothing)
{
    editConsole();
    m_form->status().show(QStringLiteral("Before"));
    const Snapshot before = snapshot();
    const QStringList entries = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // Empty answers stand for Cancel in both dialogs.
    open(QString());
    saveAs(QString());

    // Both dialogs were shown, yet the console, the folder contents, the sent log and the error
    // list all stayed unchanged.
    EXPECT_EQ(m_ui->shown.size(), 2u);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(m_ui->errors.isEmpty());
}

TEST_F(FileCommandsTest, NewResetsTheMixerButKeepsEffectsNamesKnobLimitsAndOscillators)
{
    const MixerSetup sample = sampleSetup();
    writeFile(path("sample.qzf"), MixerFileCodec::write(sample));
    open(path("sample.qzf"));
    ASSERT_TRUE(save1()->isEnabled());
    clearSent();

    files().New1Click();

    // New resets everything to defaults except the effects, strip names, knob limits and each
    // strip's four oscillator fields, which keep their loaded values.
    MixerSetup expected = MixerSetup::defaults();
    expected.EffectSettings = sample.EffectSettings;
    expected.stripNames = sample.stripNames;
    expected.knobLimits = sample.knobLimits;
    for (int s = 0; s < StripCount; ++s) {
        StripSettings& r = expected.Strips[std::size_t(s)];
        const StripSettings& loaded = sample.Strips[std::size_t(s)];
        r.OscInterval = loaded.OscInterval;
        r.OscController = loaded.OscController;
        r.OscMin = loaded.OscMin;
        r.OscMax = loaded.OscMax;
    }
    EXPECT_EQ(m_form->mixer().captureSetup(), expected);
    // fader(2), the third fader, gets its default hint back, so the loaded label is gone.
    EXPECT_EQ(m_form->faders()->fader(2)->toolTip(), QStringLiteral("Fader 3"));
    EXPECT_EQ(statusText(), QStringLiteral("New Mixer File"));
    // Save is disabled after New, although MixerFile still names the loaded file.
    EXPECT_FALSE(save1()->isEnabled());
    EXPECT_EQ(files().MixerFile, path("sample.qzf")) << "New keeps the binding";
    const ByteList renewed = sent();
    EXPECT_EQ(controlChange7(renewed), faderMessagesOf(expected));
    // Reopening returns the console to the same starting point, so reset plus refresh can be
    // compared byte for byte with what New sent.
    open(path("sample.qzf"));
    clearSent();
    m_form->mixer().ResetValuesToDefault(MixerAspect::All);
    m_form->mixer().UpdateControls(MixerAspect::All);
    EXPECT_EQ(renewed, sent()) << "New sends exactly what reset and refresh send";
    // New runs again so that the disabled Save below would have something different to write if it
    // ran.
    files().New1Click();

    // The disabled Save cannot be triggered; the file keeps what was loaded.
    save1()->trigger();
    EXPECT_EQ(readFile(path("sample.qzf")), MixerFileCodec::write(sample));
}

TEST_F(FileCommandsTest, AFailedSaveAsBindsNothing)
{
    // Loading this file binds it and sets bound/ as the last folder, and a failing Save As must
    // keep both.
    writeFile(path("bound/loaded.qzf"), MixerFileCodec::write(sampleSetup()));
    writeFile(path("plain"), "not a folder");
    open(path("bound/loaded.qzf"));
    const Snapshot before = snapshot();
    const struct
    {
        const char* chosen;
        const char* error;
    } cases[] = {
        {"no-such-folder/mix", "File not found"},
        {"plain/mix", "I/O error 20"},
    };
    for (const auto& c : cases) {
        m_ui->errors.clear();
        saveAs(path(QString::fromUtf8(c.chosen)));
        EXPECT_EQ(m_ui->errors, QStringList{QString::fromUtf8(c.error)}) << c.chosen;
        EXPECT_EQ(snapshot(), before) << c.chosen;
        // No .qzf file is created under the chosen name.
        EXPECT_FALSE(QFileInfo::exists(path(QString::fromUtf8(c.chosen) + QStringLiteral(".qzf"))));
    }
    EXPECT_EQ(files().MixerFile, path("bound/loaded.qzf"));
    EXPECT_EQ(m_form->lastDirectory(), path("bound/"));
}

TEST_F(FileCommandsTest, ASaveThatFailsMidwayLeavesTheOldFileWhole)
{
    saveAs(path("kept.qzf"));
    const QByteArray old = readFile(path("kept.qzf"));
    editConsole();
    const QStringList entries = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    // Files may not grow past 1000 bytes for a moment: the write stops midway.
    rlimit saved = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, exceeding the limit fails the write instead of ending the test
    // process; the limit and the handler are restored right after Save.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    files().Save1Click();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    // The error is reported, the old bytes stay, and the entry list, hidden files included, shows
    // no temporary file left behind.
    EXPECT_EQ(m_ui->errors, QStringList{QStringLiteral("I/O error 27")});
    EXPECT_EQ(readFile(path("kept.qzf")), old);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entries)
        << "no partial file is left beside it";
    EXPECT_NE(statusText(), QStringLiteral("Mixer File saved."));

    // With the limit back, the same Save succeeds, which shows the failure left the binding
    // intact.
    files().Save1Click();
    EXPECT_EQ(readFile(path("kept.qzf")), MixerFileCodec::write(m_form->mixer().captureSetup()));
}

TEST_F(FileCommandsTest, SaveAsAsksBeforeReplacingAnotherExistingFile)
{
    writeFile(path("song.qzf"), "precious");
    // song.txt becomes song.qzf, which already exists, so the UI is asked first; refusing writes
    // nothing and binds nothing.
    m_ui->replaceAnswer = false;
    saveAs(path("song.txt"));
    EXPECT_EQ(m_ui->replaceQuestions, QStringList{path("song.qzf")});
    EXPECT_EQ(readFile(path("song.qzf")), QByteArray("precious"));
    EXPECT_TRUE(files().MixerFile.isEmpty());
    EXPECT_FALSE(save1()->isEnabled());

    m_ui->replaceAnswer = true;
    saveAs(path("song.txt"));
    EXPECT_EQ(readFile(path("song.qzf")), MixerFileCodec::write(m_form->mixer().captureSetup()));
    EXPECT_EQ(files().MixerFile, path("song.qzf"));
}

TEST_F(FileCommandsTest, SaveWithoutABoundFileAsksForOne)
{
    files().Save1Click();
    // With no bound file, Save shows the Save dialog, and no file is bound afterwards.
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown.front().mode, MixerFileDialog::Mode::Save);
    EXPECT_TRUE(files().MixerFile.isEmpty());
}

TEST_F(FileCommandsTest, OpenPathOpensWithoutADialog)
{
    const MixerSetup sample = sampleSetup();
    writeFile(path("cli.qzf"), MixerFileCodec::write(sample));

    // An empty path fails quietly, so only the missing file adds an error.
    EXPECT_FALSE(files().openPath(QString()));
    EXPECT_FALSE(files().openPath(path("missing.qzf")));
    EXPECT_EQ(m_ui->errors, QStringList{QStringLiteral("File not found")});
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(save1()->isEnabled());

    // A relative name is bound as the full path, so Save does not depend on
    // the working folder later.
    const QString working = QDir::currentPath();
    // The working folder is switched only for the call and restored before any ASSERT could end
    // the test.
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    const bool opened = files().openPath(QStringLiteral("cli.qzf"));
    QDir::setCurrent(working);

    ASSERT_TRUE(opened);
    EXPECT_TRUE(m_ui->shown.empty());
    EXPECT_EQ(m_form->mixer().captureSetup(), sample);
    EXPECT_EQ(files().MixerFile, path("cli.qzf"));
    EXPECT_EQ(m_form->lastDirectory(), folder());
    EXPECT_EQ(statusText(), QStringLiteral("Mixer File loaded"));
    EXPECT_TRUE(save1()->isEnabled());
    // Opening from a path sends the same fader messages as a full refresh of the sample.
    EXPECT_EQ(controlChange7(sent()), faderMessagesOf(sample));
}

TEST_F(FileCommandsTest, DialogsKeepTheirNameAndStartInTheFolderStoredAtTheLastClose)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    saveAs(path("sub/first"));
    saveAs(QString());
    ASSERT_EQ(m_ui->shown.size(), 2u);
    // The second Save As dialog starts with the file name that the first one saved.
    EXPECT_EQ(m_ui->shown[1].FileName, path("sub/first.qzf"));
    EXPECT_EQ(m_ui->shown[1].mode, MixerFileDialog::Mode::Save);
    EXPECT_EQ(m_form->lastDirectory(), path("sub/"));

    // After a restart the UI must be installed again. The last folder survives the restart, and
    // both dialogs start there with no file name.
    restart();
    installUi();
    open(QString());
    saveAs(QString());
    ASSERT_EQ(m_ui->shown.size(), 2u);
    for (const MixerFileDialog& shown : m_ui->shown) {
        EXPECT_EQ(shown.InitialDir, path("sub/"));
        EXPECT_TRUE(shown.FileName.isEmpty());
    }
    EXPECT_EQ(m_ui->shown[0].mode, MixerFileDialog::Mode::Open);
}

} // namespace
