#pragma once

#include "ui/kit/animation.h"
#include "ui/kit/button.h"
#include "ui/kit/text_block.h"

#include <optional>

namespace kivra {

/// A microphone that sends out rings of sound, painted frame by frame, with the microphone choice's title.
class MicrophoneAnimationView : public Button {
public:
    static constexpr Duration playDuration = 2400ms;

    explicit MicrophoneAnimationView(QWidget *parent = nullptr);

    /// Plays once from the start. The completion runs once: with true at the end, with false when the play is stopped
    /// or replaced. Only the view's death drops it.
    void play(std::function<void(bool finished)> completion = {});
    void stop();

    bool isPlaying() const { return m_animation.isRunning(); }
    int playCount() const { return m_playCount; }

    /// Where a play stands, from 0 to 1; 0 at rest.
    double progress() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    /// The title, laid out once: its font never changes.
    const TextBlock &title() const;

    Animation m_animation;
    mutable std::optional<TextBlock> m_title;
    double m_progress = 0;
    int m_playCount = 0;
    bool m_isStopping = false;
};

}  // namespace kivra
