/*
 * Checks what the mixer's effects dialog sends to the card driver named in the settings, and what
 * it does not send. The helpers build the expected GS data-set messages from the mixer's effect
 * table, so the expected bytes follow whatever values the mixer holds. Each test writes the driver
 * into the settings file before `start()`, because the console reads it only when it starts. It
 * then clears the sent log, so later checks see only the bytes the step under test caused. The
 * tests also cover a file loaded while the dialog is open, out-of-range bytes in a file, and an
 * output that fails.
 */
#include "ConsoleFixture.h"
#include "FileCommands.h"
#include "MainMenu.h"
#include "MixerFileCodec.h"
#include "TFXSettingsBox.h"
#include "TQXEdit.h"
#include "TSysInfoBox.h"
#include "TXSpinSlider.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTest>

namespace {

// F0 41 10 42 12 40 01 aa vv cs F7 for a parameter's address and value.
Bytes gsDataSet(unsigned char address, unsigned char value)
{
    // The checksum covers the two fixed address bytes 0x40 and 0x01 (0x41 together), the parameter
    // address and the value, and brings their sum up to a multiple of 128. For address 0x33 and
    // value 90 the sum is 206, 206 % 128 = 78, and 128 - 78 = 50. The outer `% 128` turns 128 into
    // 0 when the sum is already a multiple of 128.
    const auto checksum = static_cast<unsigned char>((128 - (0x41 + address + value) % 128) % 128);
    return {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, address, value, checksum, 0xF7};
}

// What opening the dialog sends, reverb level .. chorus depth given as the
// mixer's table holds them.
ByteList openingSequence(const EffectTable& t)
{
    // Row 0 of the table is reverb and row 1 is chorus. Reverb uses only its first four columns,
    // so reverb columns 4 and 5 never reach a message.
    const unsigned char revLevel = t[0][0], revProgram = t[0][1], revTime = t[0][2],
                        revFeedback = t[0][3];
    const unsigned char chorLevel = t[1][0], chorProgram = t[1][1], chorDelay = t[1][2],
                        chorFeedback = t[1][3], chorRate = t[1][4], chorDepth = t[1][5];
    // There are 18 messages: first the eight non-program values, then both programs, each followed
    // by the values that come after it. Reverb level is at index 2, which the first test relies
    // on.
    return {
        gsDataSet(0x34, revTime),      gsDataSet(0x35, revFeedback), gsDataSet(0x33, revLevel),
        gsDataSet(0x3C, chorDelay),    gsDataSet(0x3B, chorFeedback), gsDataSet(0x3A, chorLevel),
        gsDataSet(0x3D, chorRate),     gsDataSet(0x3E, chorDepth),
        gsDataSet(0x30, revProgram),   gsDataSet(0x34, revTime),      gsDataSet(0x35, revFeedback),
        gsDataSet(0x33, revLevel),     gsDataSet(0x38, chorProgram),  gsDataSet(0x3C, chorDelay),
        gsDataSet(0x3B, chorFeedback), gsDataSet(0x3A, chorLevel),    gsDataSet(0x3D, chorRate),
        gsDataSet(0x3E, chorDepth),
    };
}

// Counts shown top-level `TFXSettingsBox` windows. Each true conjunction adds 1, so a second
// dialog built by a repeated command would show up as 2.
int visibleFxDialogs()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<TFXSettingsBox*>(w) && w->isVisible();
    return n;
}

class CardServicesTest : public ConsoleFixture
{
protected:
    void startWithCardDriver(const char* driver)
    {
        {
            // The inner scope destroys the `QSettings` object and so writes the file before
            // `start()` reads it.
            QSettings s(settingsFile(), QSettings::IniFormat);
            s.setValue("Version", 220199060);
            s.setValue("cardDriver", driver);
        }
        start();
        // Clears the messages sent during startup, so each test compares only what its own steps
        // send.
        clearSent();
    }

    // The first line of the information box, which closes it again.
    QString systemInformationTopLine()
    {
        QString line;
        // The box is modal, so `trigger()` below does not return until it closes. The handler must
        // therefore be registered first, and it accepts the box to let the trigger return.
        onNextModal([&line](QWidget* w) {
            auto* box = qobject_cast<TSysInfoBox*>(w);
            ASSERT_NE(box, nullptr);
            line = box->Label7->text();
            EXPECT_TRUE(box->Label8->text().isEmpty());
            box->accept();
        });
        m_form->menu()->SystemInformation1->trigger();
        return line;
    }
};

TEST_F(CardServicesTest, FxSettingsSendsTheOpeningSequenceToTheGsSynthOnce)
{
    startWithCardDriver("gs");
    EXPECT_EQ(m_form->fxSettings(), nullptr) << "built on first use";
    m_form->menu()->FXSettings1->trigger();
    EXPECT_EQ(sent(), openingSequence(m_form->mixer().effectSettings()));
    ASSERT_NE(m_form->fxSettings(), nullptr);
    EXPECT_EQ(m_form->fxSettings()->RevProgram->String_(), "Room 1");

    // The command again while it is shown: no second dialog, nothing sent.
    TFXSettingsBox* first = m_form->fxSettings();
    m_form->menu()->FXSettings1->trigger();
    // Still 18: the repeated command neither rebuilt the dialog nor resent the opening sequence.
    EXPECT_EQ(sent().size(), 18u);
    EXPECT_EQ(visibleFxDialogs(), 1);
    EXPECT_EQ(m_form->fxSettings(), first);

    // A knob step: one data set, and the mixer holds the byte.
    clearSent();
    // Reverb level is `XSpinSlider4`. One step sends one data set at 0x33 and writes the same byte
    // into table cell [0][0].
    m_form->fxSettings()->XSpinSlider4->setPosition(90);
    EXPECT_EQ(sent(), ByteList{gsDataSet(0x33, 90)});
    EXPECT_EQ(m_form->mixer().effectSettings()[0][0], 90);

    // Closed and opened again: the same dialog sends the stored values again.
    m_form->fxSettings()->close();
    clearSent();
    m_form->menu()->FXSettings1->trigger();
    EXPECT_EQ(m_form->fxSettings(), first);
    EXPECT_EQ(sent(), openingSequence(m_form->mixer().effectSettings()));
    // Index 2 of the sequence is reverb level, so the 90 stored by the knob step is what is sent
    // again.
    EXPECT_EQ(sent()[2], gsDataSet(0x33, 90));

    // With the "gs" driver the information box still reports that no card was found.
    EXPECT_EQ(systemInformationTopLine(), "No ZPK64 Soundcard found.")
        << "the synth is no card to ask";
}

// A mixer file opened while the dialog is shown: the dialog shows the file's
// bytes and nothing goes to the card; a knob step then goes on from the
// loaded byte.
TEST_F(CardServicesTest, AFileOpenedWhileTheEffectsDialogIsShownIsShownNotSent)
{
    // Reverb row {64, 4, 20, 30, 0, 0} and chorus row {40, 5, 50, 60, 70, 80} in the table's
    // column order: level, program, then the rest.
    MixerSetup setup = MixerSetup::defaults();
    setup.EffectSettings[0] = {64, 4, 20, 30, 0, 0};
    setup.EffectSettings[1] = {40, 5, 50, 60, 70, 80};
    const QString file = m_dir.filePath("hall.qzf");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(MixerFileCodec::write(setup));
    }
    startWithCardDriver("gs");
    m_form->menu()->FXSettings1->trigger();
    TFXSettingsBox* box = m_form->fxSettings();
    ASSERT_NE(box, nullptr);
    clearSent();

    ASSERT_TRUE(m_form->files()->openPath(file));
    // 0xF0 opens every GS data set, so no message from the file load may start with it.
    for (const Bytes& m : sent())
        EXPECT_NE(m.front(), 0xF0) << "only the strips' refresh leaves";
    EXPECT_EQ(box->XSpinSlider4->Position(), 64);
    EXPECT_EQ(box->RevLevel->String_(), "64");
    // Program byte 4 in the file appears in the dialog as "Hall 2".
    EXPECT_EQ(box->RevProgram->String_(), "Hall 2");
    EXPECT_EQ(box->ChorDepth->String_(), "80");

    clearSent();
    // The up key steps from the loaded 64, not from the dialog's earlier value, so 65 is sent and
    // stored.
    QTest::keyClick(box->XSpinSlider4, Qt::Key_Up);
    EXPECT_EQ(sent(), ByteList{gsDataSet(0x33, 65)});
    EXPECT_EQ(m_form->mixer().effectSettings()[0][0], 65);
}

TEST_F(CardServicesTest, WithoutACardDriverNothingIsSent)
{
    startWithCardDriver("none");
    m_form->menu()->FXSettings1->trigger();
    ASSERT_NE(m_form->fxSettings(), nullptr);
    EXPECT_TRUE(m_form->fxSettings()->isVisible());
    // With driver "none" the knob still updates the mixer table, but the sent log stays empty.
    m_form->fxSettings()->XSpinSlider4->setPosition(90);
    EXPECT_EQ(m_form->mixer().effectSettings()[0][0], 90) << "the dialog works as usual";
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(systemInformationTopLine(), "No ZPK64 Soundcard found.");
}

TEST_F(CardServicesTest, EffectBytesOutOfRangeInAFileAreCorrectedAndNeverSent)
{
    MixerSetup setup = MixerSetup::defaults();
    // All twelve effect bytes are set to 200.
    for (auto& row : setup.EffectSettings)
        row.fill(200);
    const QString file = m_dir.filePath("loud.qzf");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(MixerFileCodec::write(setup));
    }
    startWithCardDriver("gs");
    ASSERT_TRUE(m_form->files()->openPath(file));
    // Ten values are corrected, not twelve: reverb columns 4 and 5 stay at 200, as `corrected`
    // below shows.
    EXPECT_EQ(statusText(), "Mixer File loaded (10 values out of range were corrected)");

    clearSent();
    m_form->menu()->FXSettings1->trigger();
    const ByteList got = sent();
    ASSERT_EQ(got.size(), 18u);
    // Every byte between the leading 0xF0 and the trailing 0xF7 must fit in 7 bits.
    for (const Bytes& m : got)
        for (std::size_t i = 1; i + 1 < m.size(); ++i)
            EXPECT_LE(m[i], 0x7F);
    EffectTable corrected;
    // Program columns are clamped to 7 and the other used columns to 127.
    corrected[0] = {127, 7, 127, 127, 200, 200};
    corrected[1] = {127, 7, 127, 127, 127, 127};
    EXPECT_EQ(m_form->mixer().effectSettings(), corrected);
    EXPECT_EQ(got, openingSequence(corrected));
    EXPECT_EQ(m_form->fxSettings()->ChorProgram->String_(), "FB Delay");
}

TEST_F(CardServicesTest, AFailingOutputIsReportedNotThrown)
{
    startWithCardDriver("gs");
    // From here on every send fails with this text.
    m_midi->failSends("the port went away");
    m_form->menu()->FXSettings1->trigger();
    // The dialog still opens although its opening sends fail, so the failure is not thrown out of
    // `trigger()`.
    EXPECT_TRUE(m_form->fxSettings()->isVisible());
    m_form->menu()->ResetMidiChannels1->trigger(); // a line that sends nothing itself
    // The error text reaches the status line.
    EXPECT_TRUE(statusText().contains("the port went away")) << statusText().toStdString();
}

} // namespace
