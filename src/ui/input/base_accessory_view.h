#pragma once

#include "ui/input/switch_input_mode_view.h"
#include "ui/input/text_input_accessory_view.h"

#include <QPointer>

#include <vector>

namespace kivra {

/// What the input bar's bottom line shows.
enum class AccessoryViewTypes { voice = 0, keyboard = 1, switcher = 2, none = 3 };

/// The input bar, docked below the transcript. Its bottom line shows the text bar, the input-mode switch, the voice
/// bar or nothing; above it one view that its owner supplies (a menu, suggestions or anything else), a strip of
/// shadow and a button that scrolls the transcript to its end. Clicks on its clear parts reach what lies beneath.
///
/// A change of the bottom line slides the bar out and back in. Changes may overlap: the latest wins, and every
/// completion runs once, when the bar is back; a change that a later one overtook completes with false.
///
/// It owns what it is given for its top: what it clears from there is deleted, so a QPointer to it turns null.
class BaseAccessoryView : public Box {
    Q_OBJECT

public:
    using Completion = std::function<void(bool finished)>;

    static constexpr int scrollingButtonSize = 32;
    /// From the top of the bar to the top of its top stack: the button, its gap and half the shadow strip.
    static constexpr int stripHeight = scrollingButtonSize + 16 + 5;
    static constexpr Duration slideDuration = 300ms;

    explicit BaseAccessoryView(QWidget *parent = nullptr);
    ~BaseAccessoryView() override;

    AccessoryViewTypes accessoryTypes() const { return m_accessoryTypes; }

    /// Takes effect at the next change of the bottom line.
    void setAccessoryTypes(AccessoryViewTypes types) { m_accessoryTypes = types; }

    /// Shows that line with a change of the given length; `none` slides the bar away and keeps its line.
    using Box::show;
    void show(AccessoryViewTypes types, Duration duration, Completion completion = {});

    /// Slides out, swaps in the line of accessoryTypes(), and slides back in; without a duration at once.
    void animationAccessoryView(Duration duration, Completion completion = {});

    /// Replaces the view above the bottom line on the next turn of the event loop; null clears it. The completion
    /// runs 0.3 s after the call.
    void insertCustomToTopStackView(QWidget *view, Callback completion = {});

    /// Lays suggestions over the view above the bottom line on the next turn of the event loop, then runs the
    /// completion. Null takes them away and brings that view back.
    void insertAutoComplete(QWidget *view, Callback completion = {});

    /// Slides the top stack, with the strip and the button, down out of sight, or back; the bar keeps its size.
    void hideTopStackView(bool isHide);

    void showScrollingButton();
    void hideScrollingButton();
    void setScrollingButtonHidden(bool isHidden);
    bool isScrollingButtonHidden() const { return m_scrollingButtonHolder->isHidden(); }

    /// Gives the switch's microphone that look and state, and turns the text bar's microphone off.
    void setMicrophoneBotton(const Image &image, bool buttonEnable);

    /// The text line is made when it is first asked for; the bar opens on the switch, and most chats never type.
    TextInputAccessoryView *textInputAccessoryView();
    /// The text line if it has been made, without making it.
    TextInputAccessoryView *madeTextInputAccessoryView() const { return m_textInputAccessoryView; }
    SwitchInputModeView *switchAccessoryView();

    /// The voice line is made elsewhere; the bar owns it from here on and resets it each time it comes in.
    void setVoiceInputAccessoryView(QWidget *voiceBar, Callback resetButtonState = {});
    QWidget *voiceInputAccessoryView() const { return m_voiceInputAccessoryView; }

    Box *shadowView() const { return m_shadowView; }
    Button *scrollingButton() const { return m_scrollingButton; }
    Box *topStackView() const { return m_topStackView; }
    Box *bottomStackView() const { return m_bottomStackView; }
    Box *backgroundView() const { return m_backgroundView; }

    /// A dimming layer over the bottom line, which the bar never shows itself.
    Box *blackView();

    /// The view that the owner placed above the bottom line, even while suggestions cover it.
    QWidget *cacheTopView() const { return m_cacheTopView; }
    QWidget *autoCompleteView() const { return m_autoCompleteView; }

    /// The line that the bottom stack shows, or null.
    QWidget *currentLine() const { return m_line; }

    /// How far what the top stack holds rises above the bottom line when it is shown, even while it is slid away.
    int topStackHeight() const;

    /// The two stacks' height.
    QSize intrinsicContentSize() const { return m_cacheIntrinsicContentSize; }
    void invalidateIntrinsicContentSize();

    /// The bar's own frame: the strip above the stacks as well.
    QSize sizeHint() const override;

    bool isChanging() const { return !m_completions.empty(); }

signals:
    void onContentSizeChanged(QSize size);
    void onScrollingButtonClicked();
    void onViewClicked();

    /// A change to the voice line has ended. While anything listens, it stands in for the caller's completion.
    void onVoiceClicked(bool finished);

    /// The bottom line has changed or the bar has gone: whatever sits above it may move.
    void requestMsgsViewFrameUpdate();

    /// The text line has just been made.
    void textInputAccessoryViewMade(TextInputAccessoryView *line);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void change(Duration duration, Completion completion, bool isHiding);
    void slide(int translation, Duration duration, Callback completion);
    void finishChange();
    void onReloadInputViews();
    void selectLine(AccessoryViewTypes types);
    static void turnOffMicrophone(TextInputAccessoryView &textBar);
    QWidget *topView() const;
    int bottomStackHeight() const;
    void adopt(QWidget *view, QWidget *holder);
    void layOut();
    void updateMask();

    Box *m_topStackView;
    Box *m_backgroundView;
    Box *m_bottomStackView;
    Box *m_shadowView;
    Box *m_scrollingButtonHolder;
    Button *m_scrollingButton;
    Box *m_blackView = nullptr;
    TextInputAccessoryView *m_textInputAccessoryView = nullptr;
    bool m_isTextMicrophoneOff = false;  // For a text line made later as well.
    SwitchInputModeView *m_switchAccessoryView = nullptr;
    QPointer<QWidget> m_voiceInputAccessoryView;
    Callback m_resetVoiceButtonState;
    QPointer<QWidget> m_line;
    QPointer<QWidget> m_cacheTopView;
    QPointer<QWidget> m_autoCompleteView;

    AccessoryViewTypes m_accessoryTypes = AccessoryViewTypes::switcher;
    QSize m_cacheIntrinsicContentSize;
    QSize m_previousIntrinsicContentSize{0, 0};

    Animation m_slide;
    Animation m_topSlide;
    int m_translation = 0;
    int m_topTranslation = 0;
    quint64 m_generation = 0;
    std::vector<Completion> m_completions;  ///< Of the changes under way, oldest first.
    bool m_isLayingOut = false;
};

}  // namespace kivra
