/*
 * Checks the voice bar's parts without a microphone or a service: the number conversion, single
 * wave lines, the wave view with its level and cover, and the microphone notice. Lines are drawn
 * straight onto an image, while the bar is shown in a real window so that painting, hiding, taps
 * and keys take their usual way. Time is moved on by the tests themselves, and counts of frames
 * and of pending timers show whether anything still runs.
 */
#include "support/window.h"
#include "ui/voice/loading_dots.h"
#include "ui/voice/microphone_popview.h"
#include "ui/voice/voice_input_accessory_view.h"

#include <QPainter>

namespace kivra::test {
namespace {

// Truncation goes towards zero, so -1.9 gives -1 and not -2. In C++ converting NaN or a value
// beyond the integer's range is undefined, and 1e19 is past even 64 signed bits (about 9.2e18);
// such values must be caught before the cast and give 10.
TEST(Wave, ToIntTruncatesAndGivesTenOutsideItsRange)
{
    EXPECT_EQ(toInt(1.9), 1);
    EXPECT_EQ(toInt(-1.9), -1);
    EXPECT_EQ(toInt(std::nan("")), 10);
    EXPECT_EQ(toInt(1e19), 10);
    EXPECT_EQ(toInt(-1e19), 10);
}

class Waving : public Fixture {
public:
    /// A voice bar at the foot of the window, drawn once.
    VoiceInputAccessoryView *shownBar()
    {
        // The window owns the bar. The events are pumped so that the first paint has happened
        // before a test counts frames.
        auto *bar = new VoiceInputAccessoryView(window.get());
        bar->setGeometry(0, 735, 375, VoiceInputAccessoryView::height);
        bar->show();
        pumpEvents();
        return bar;
    }

    QImage canvas{300, 60, QImage::Format_ARGB32_Premultiplied};
    const std::unique_ptr<QWidget> window = makeWindow();
};

// A new curve starts at 0 and rises by 0.02 a frame, but no higher than its own final amplitude:
// one that ends at 0.01 is at 0.01 after the first frame, one that ends at 0.3 is at 0.02.
TEST_F(Waving, EachFrameRaisesTheFreshCurvesByTheirStepAndAFlatWaveIsNeverRespawned)
{
    VoiceWaveLine line(1, 0.15, 0.4, 300, 78, palette::voiceWaveColors[0]);
    EXPECT_THAT(line.amplitudes(), testing::Each(0.0));
    QPainter painter(&canvas);
    line.drawLine(painter, 1, 0.15);
    for (int ci = 0; ci < VoiceWaveLine::curves; ++ci)
        EXPECT_DOUBLE_EQ(line.amplitudes()[ci], std::min(0.02, line.finalAmplitudes()[ci]));
    EXPECT_GT(line.prevMaxY(), 0);

    VoiceWaveLine flat(0, 0.15, 0.4, 300, 78, palette::voiceWaveColors[1]);
    // Read before time moves on, to show that drawing a line of zero amplitude leaves its spawn
    // time alone however old it is.
    const auto spawn = flat.spawnAt();
    advance(5s);  // Past every curve's time to fade.
    flat.drawLine(painter, 0, 0.15);
    EXPECT_EQ(flat.prevMaxY(), 0);
    EXPECT_EQ(flat.spawnAt(), spawn);
}

// update() lifts 0.05 to the floor of 0.1 and leaves 3 as it is. clearWave() goes under that
// floor, to 0.
TEST_F(Waving, TheLevelNeverGoesBelowTheIdleHeight)
{
    VoiceWaveView wave;
    wave.update(0.05);
    EXPECT_EQ(wave.amplitude, 0.1);
    wave.update(3);
    EXPECT_EQ(wave.amplitude, 3);
    wave.clearWave();
    EXPECT_EQ(wave.amplitude, 0);
}

TEST_F(Waving, AHiddenWaveCostsNothing)
{
    VoiceInputAccessoryView *bar = shownBar();
    VoiceWaveView *wave = bar->voiceWaveView();
    auto *loading = wave->whiteView()->findChild<LoadingDots *>();
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->isAnimating());
    wave->whiteView()->hide();
    EXPECT_FALSE(loading->isAnimating());

    bar->hide();
    pumpEvents();
    // Taken after the events of hiding are done, so that no paint still due is counted against the
    // updates below.
    const int drawn = wave->framesDrawn();
    for (int level = 0; level < 50; ++level)
        wave->update(level);
    advance(2s);
    pumpEvents();
    EXPECT_EQ(wave->framesDrawn(), drawn);
    // Nothing may be left waiting either: a timer that kept running would wake the application for
    // a bar no one sees.
    EXPECT_EQ(scheduler->pendingCount(), 0);

    bar->show();
    pumpEvents();
    EXPECT_GT(wave->framesDrawn(), drawn);
}

TEST_F(Waving, ATapOnTheWaveResetsItBeforeItIsReported)
{
    VoiceInputAccessoryView *bar = shownBar();
    VoiceWaveView *wave = bar->voiceWaveView();
    wave->whiteView()->hide();
    // A level unlike the idle one, so that the 0.1 checked afterwards can only come from the
    // reset.
    wave->amplitude = 12;
    bool coverShownFirst = false;
    int taps = 0;
    QObject::connect(bar, &VoiceInputAccessoryView::onTappedWave, [&] {
        // Read inside the signal, because only there can the order be seen; after the click the
        // cover would be visible either way.
        coverShownFirst = wave->whiteView()->isVisible();
        ++taps;
    });
    click(wave);
    pumpEvents();
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(coverShownFirst);
    EXPECT_EQ(wave->amplitude, 0.1);

    // The key goes to the widget with the focus, and Space must count as a tap as well.
    wave->setFocus();
    press(Qt::Key_Space);
    EXPECT_EQ(taps, 2);
}

TEST_F(Waving, TheVoiceBarAndTheMicrophoneNoticeAreWellDrawn)
{
    VoiceInputAccessoryView *bar = shownBar();
    expectWellDrawn(*this, bar, "voice_bar_waiting");
    bar->voiceWaveView()->whiteView()->hide();
    bar->voiceWaveView()->update(8);
    expectWellDrawn(*this, bar, "voice_bar_speaking");
    advance(300ms);
    bar->voiceWaveView()->update(14);
    expectWellDrawn(*this, bar, "voice_bar_speaking_louder");

    auto *notice = new MicrophonePopview(window.get());
    notice->showOver(window.get());
    pumpEvents();
    EXPECT_THAT(visibleTexts(window.get()),
                testing::IsSupersetOf({QString(MicrophonePopview::title), QString(MicrophonePopview::buttonTitle)}));
    expectWellDrawn(*this, window.get(), "microphone_notice");
    click(window.get(), MicrophonePopview::buttonTitle);
    EXPECT_FALSE(notice->isVisible());
    // Shown a second time after its button was used: dismissing must leave the notice fit to be
    // shown again.
    notice->showOver(window.get());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->contentLabel()->text(), MicrophonePopview::content);
}

}  // namespace
}  // namespace kivra::test
