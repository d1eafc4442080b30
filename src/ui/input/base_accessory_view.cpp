/*
 * Lays out and animates the input bar: a line at the bottom (text, voice or the switcher), an
 * optional view stacked above it, and a round scrolling button over both. show() records the
 * wanted type and change() slides the bar out, swaps the line while it is out of sight and slides
 * it back. Geometry comes from layOut(), which combines the current heights with m_translation for
 * the whole bar and m_topTranslation for the top stack. After a change of height,
 * invalidateIntrinsicContentSize() must run, so that listeners, the bar's own height and the click
 * mask follow.
 */
#include "ui/input/base_accessory_view.h"

#include "ui/kit/layout_tables.h"
#include "ui/kit/tap_gesture.h"
#include "ui/kit/windows.h"

#include <QLayout>
#include <QMetaMethod>
#include <QResizeEvent>

#include <cmath>

namespace kivra {

namespace {

constexpr int shadowHeight = 10;
constexpr int scrollingButtonTrailing = 8;
constexpr int slideBeyond = 34;  ///< How far below its own height the bar goes when it slides out.

}  // namespace

BaseAccessoryView::BaseAccessoryView(QWidget *parent)
    : Box(parent),
      m_topStackView(new Box(this)),
      m_backgroundView(new Box(this)),
      m_bottomStackView(new Box(this)),
      m_shadowView(new Box(palette::Contents::window, 0, this)),
      m_scrollingButtonHolder(new Box(this)),
      m_scrollingButton(Button::withImage("arrow_gray_down", "回到最新訊息"))
{
    // Back to front as created: a top stack that slides down passes beneath the background.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCarriesShadows(true);
    m_shadowView->hide();
    m_scrollingButton->setParent(m_scrollingButtonHolder);
    m_scrollingButton->setGeometry(0, 0, scrollingButtonSize, scrollingButtonSize);
    m_scrollingButton->setCornerRadius(capsule);
    m_scrollingButton->setShadow(Shadow{{0, 2}, 6, palette::Effect::card});
    // Starts transparent rather than hidden; showScrollingButton() and hideScrollingButton() fade
    // it, while setScrollingButtonHidden() works on the holder around it.
    setOpacity(m_scrollingButton, 0);
    m_scrollingButton->addTouchUpInside([this] {
        emit onScrollingButtonClicked();
        hideScrollingButton();
    });
    addTapGesture(m_backgroundView, [this](QPoint) { emit onViewClicked(); });
    // Lets eventFilter() see these parts being shown or hidden, since the mask depends on it.
    for (QWidget *part : std::initializer_list<QWidget *>{m_topStackView, m_backgroundView, m_bottomStackView,
                                                          m_shadowView, m_scrollingButtonHolder, m_scrollingButton})
        part->installEventFilter(this);
    // Fills the cached size that sizeHint() reads, before a caller can ask for it.
    invalidateIntrinsicContentSize();
}

BaseAccessoryView::~BaseAccessoryView()
{
    // The base destructors delete the parts after this class's own members are gone, so the parts
    // must stop reporting to the bar by then. The scrolling button is a child of its holder, not
    // of the bar, and needs its own call.
    for (QObject *part : children())
        part->removeEventFilter(this);
    m_scrollingButton->removeEventFilter(this);
}

void BaseAccessoryView::show(AccessoryViewTypes types, Duration duration, Completion completion)
{
    setScrollingButtonHidden(false);
    // Stored before the animation starts, because onReloadInputViews() reads it later, halfway
    // through the slide. If show() is called again meanwhile, the newest type is the one that
    // appears.
    m_accessoryTypes = types;
    switch (types) {
    case AccessoryViewTypes::keyboard:
    case AccessoryViewTypes::switcher:
        animationAccessoryView(duration, std::move(completion));
        break;
    case AccessoryViewTypes::voice:
        // When something is connected to onVoiceClicked, the signal takes the place of the
        // caller's completion, which is then not called.
        if (isSignalConnected(QMetaMethod::fromSignal(&BaseAccessoryView::onVoiceClicked)))
            completion = [this](bool finished) { emit onVoiceClicked(finished); };
        animationAccessoryView(duration, std::move(completion));
        break;
    case AccessoryViewTypes::none:
        setScrollingButtonHidden(true);
        // Tests the member instead of calling textInputAccessoryView(), which would build a text
        // bar just to take the focus from it.
        if (m_textInputAccessoryView)
            m_textInputAccessoryView->typingTextView()->clearFocus();
        change(duration, std::move(completion), true);
        break;
    }
}

void BaseAccessoryView::animationAccessoryView(Duration duration, Completion completion)
{
    change(duration, std::move(completion), false);
}

void BaseAccessoryView::change(Duration duration, Completion completion, bool isHiding)
{
    // Completions gather here across interrupted changes and are handed over together by the
    // change that finishes. The callbacks of older slides find that their generation is out of
    // date and do nothing.
    m_completions.push_back(std::move(completion));
    const quint64 generation = ++m_generation;  // Whatever was under way now only hands over its completion.
    if (isHiding) {
        // Hiding keeps the current line and leaves m_translation at the distance reached, so the
        // next show() starts from there.
        const QWidget *top = topViewController();
        const int distance = top ? top->height() / 2 : height() + slideBeyond;
        slide(distance, duration, [this, generation] {
            if (generation == m_generation)
                finishChange();
        });
        return;
    }
    // Without a duration the line is swapped on the spot. The running slide is stopped first, or
    // its next step would overwrite the zero translation.
    if (duration <= 0ms) {
        m_slide.stop();
        m_translation = 0;
        onReloadInputViews();
        finishChange();
        return;
    }
    // Two slides, one out and one back. A bar 80 high goes down by 80 + 34 = 114, changes its line
    // there, and returns to 0. Both callbacks check the generation, as a new change may begin
    // during either half.
    slide(height() + slideBeyond, duration, [this, generation, duration] {
        if (generation != m_generation)
            return;
        onReloadInputViews();
        slide(0, duration, [this, generation] {
            if (generation == m_generation)
                finishChange();
        });
    });
}

void BaseAccessoryView::slide(int translation, Duration duration, Callback completion)
{
    // Starts from the present translation, so a slide that interrupts another goes on from where
    // the bar is instead of jumping.
    const auto step = [this, from = m_translation, translation](double progress) {
        m_translation = static_cast<int>(std::lround(std::lerp(from, translation, progress)));
        layOut();
    };
    m_slide.start(duration, step, std::move(completion), QEasingCurve::InOutQuad);
}

void BaseAccessoryView::finishChange()
{
    // Emptied before the calls, since a completion may itself start a change and add to
    // m_completions while this loop runs.
    const std::vector<Completion> completions = std::exchange(m_completions, {});
    emit requestMsgsViewFrameUpdate();
    for (std::size_t index = 0; index < completions.size(); ++index) {
        // True goes to the newest completion alone. After three changes in quick succession the
        // calls receive false, false and true; empty completions are skipped but still count.
        if (completions[index])
            completions[index](index + 1 == completions.size());
    }
}

void BaseAccessoryView::onReloadInputViews()
{
    if (m_line)
        m_line->hide();
    // Cleared first because selectLine() sets no line for `none`, and the voice bar may not have
    // been given yet. A null line counts as height 0.
    m_line = nullptr;
    selectLine(m_accessoryTypes);
    if (m_line) {
        m_line->show();
        layOut();
    }
    invalidateIntrinsicContentSize();
}

void BaseAccessoryView::selectLine(AccessoryViewTypes types)
{
    switch (types) {
    case AccessoryViewTypes::voice:
        m_backgroundView->setBackgroundColor(palette::white);
        m_line = m_voiceInputAccessoryView;
        // Runs each time the voice line is selected, so the button does not come back in the state
        // in which it was left.
        if (m_resetVoiceButtonState)
            m_resetVoiceButtonState();
        break;
    case AccessoryViewTypes::keyboard:
        m_backgroundView->setBackgroundColor(palette::Contents::window);
        m_line = textInputAccessoryView();
        break;
    case AccessoryViewTypes::switcher:
        m_backgroundView->setBackgroundColor(palette::Contents::window);
        m_line = switchAccessoryView();
        break;
    case AccessoryViewTypes::none:
        break;
    }
}

void BaseAccessoryView::insertCustomToTopStackView(QWidget *view, Callback completion)
{
    // The view joins the top stack hidden and appears in the deferred step. From here the bar owns
    // it and deletes it when another view takes its place.
    adopt(view, m_topStackView);
    // The QPointer covers a view destroyed before this step runs: it then reads as null and the
    // top stack is left empty. Both earlier views go, the auto-complete one included.
    defer(this, [this, view = QPointer<QWidget>(view)] {
        if (m_autoCompleteView != view)
            delete m_autoCompleteView;
        if (m_cacheTopView != view)
            delete m_cacheTopView;
        m_cacheTopView = view;
        if (view)
            view->show();
        layOut();
        invalidateIntrinsicContentSize();
    });
    // Timed from the call by slideDuration and not tied to the deferred swap above.
    if (completion)
        after(slideDuration, this, std::move(completion));
}

void BaseAccessoryView::insertAutoComplete(QWidget *view, Callback completion)
{
    adopt(view, m_topStackView);
    defer(this, [this, view = QPointer<QWidget>(view), completion = std::move(completion)] {
        if (m_autoCompleteView != view)
            delete m_autoCompleteView;
        // The auto-complete view lies over the custom one, which is hidden but kept. Passing null,
        // or the custom view itself, removes the auto-complete view and brings the custom one
        // back.
        m_autoCompleteView = view != m_cacheTopView ? view : nullptr;
        if (m_cacheTopView)
            m_cacheTopView->setVisible(!m_autoCompleteView);
        if (view)
            view->show();
        layOut();
        invalidateIntrinsicContentSize();
        if (completion)
            completion();
    });
}

void BaseAccessoryView::hideTopStackView(bool isHide)
{
    // Moves down by its own height, beneath the background, while it fades. A stack 40 high goes
    // from offset 0 to 40 and keeps that offset until it is shown again.
    const int target = isHide ? topStackHeight() : 0;
    const auto step = [this, from = m_topTranslation, target](double progress) {
        m_topTranslation = static_cast<int>(std::lround(std::lerp(from, target, progress)));
        layOut();
    };
    m_topSlide.start(slideDuration, step);
    animateOpacity(m_topStackView, isHide ? 0 : 1, slideDuration);
}

void BaseAccessoryView::showScrollingButton()
{
    m_scrollingButton->setEnabled(true);
    animateOpacity(m_scrollingButton, 1, slideDuration);
}

void BaseAccessoryView::hideScrollingButton()
{
    // Disabled at once, so that a second click during the fade does not emit the signal again.
    m_scrollingButton->setEnabled(false);
    animateOpacity(m_scrollingButton, 0, slideDuration);
}

void BaseAccessoryView::setScrollingButtonHidden(bool isHidden)
{
    m_scrollingButtonHolder->setHidden(isHidden);
}

void BaseAccessoryView::setMicrophoneBotton(const Image &image, bool buttonEnable)
{
    // Remembered for a text bar that does not exist yet: textInputAccessoryView() applies it when
    // it builds one. The switcher is built right here if need be.
    m_isTextMicrophoneOff = true;
    if (m_textInputAccessoryView)
        turnOffMicrophone(*m_textInputAccessoryView);
    switchAccessoryView()->setMicrophoneButton(image, buttonEnable);
}

void BaseAccessoryView::turnOffMicrophone(TextInputAccessoryView &textBar)
{
    textBar.setSendButtonEnable(false);
    // Resets the button just when it shows the microphone; a button of another type keeps its look
    // and is merely disabled.
    if (textBar.sendButtonType() == TextInputAccessoryView::InputButtonType::microphone)
        textBar.resetSendButton(TextInputAccessoryView::InputButtonType::microphone);
}

TextInputAccessoryView *BaseAccessoryView::textInputAccessoryView()
{
    if (!m_textInputAccessoryView) {
        m_textInputAccessoryView = new TextInputAccessoryView;
        adopt(m_textInputAccessoryView, m_bottomStackView);
        connect(m_textInputAccessoryView, &TextInputAccessoryView::onTextViewDidChange, this,
                &BaseAccessoryView::invalidateIntrinsicContentSize);
        if (m_isTextMicrophoneOff)
            turnOffMicrophone(*m_textInputAccessoryView);
        // Sent last, when the member is set and the microphone state applied, so a listener that
        // calls this method again gets the same finished bar.
        emit textInputAccessoryViewMade(m_textInputAccessoryView);
    }
    return m_textInputAccessoryView;
}

SwitchInputModeView *BaseAccessoryView::switchAccessoryView()
{
    if (!m_switchAccessoryView) {
        m_switchAccessoryView = new SwitchInputModeView;
        adopt(m_switchAccessoryView, m_bottomStackView);
        // These two handlers do not go through show(), so they set the type themselves before
        // animating, as show() does.
        connect(m_switchAccessoryView, &SwitchInputModeView::selectedKeyboard, this, [this] {
            setScrollingButtonHidden(false);
            m_accessoryTypes = AccessoryViewTypes::keyboard;
            animationAccessoryView(slideDuration, [this](bool) { emit requestMsgsViewFrameUpdate(); });
        });
        connect(m_switchAccessoryView, &SwitchInputModeView::selectedMic, this, [this] {
            setScrollingButtonHidden(false);
            m_accessoryTypes = AccessoryViewTypes::voice;
            // Looked up at the tap, not at the end of the animation. Without a listener for the
            // voice signal, the transcript is asked to update its frame instead.
            const bool voiceIsHeard = isSignalConnected(QMetaMethod::fromSignal(&BaseAccessoryView::onVoiceClicked));
            animationAccessoryView(slideDuration, [this, voiceIsHeard](bool finished) {
                if (voiceIsHeard)
                    emit onVoiceClicked(finished);
                else
                    emit requestMsgsViewFrameUpdate();
            });
        });
    }
    return m_switchAccessoryView;
}

void BaseAccessoryView::setVoiceInputAccessoryView(QWidget *voiceBar, Callback resetButtonState)
{
    // The bar owns the voice view and deletes the earlier one, unless the same view is passed
    // again, perhaps with a new reset callback.
    if (m_voiceInputAccessoryView != voiceBar)
        delete m_voiceInputAccessoryView;
    m_voiceInputAccessoryView = voiceBar;
    m_resetVoiceButtonState = std::move(resetButtonState);
    adopt(voiceBar, m_bottomStackView);
}

Box *BaseAccessoryView::blackView()
{
    if (!m_blackView) {
        // Built on first use and, as the last child created so far, drawn above the other parts.
        // It starts hidden, and the layOut() call gives it the background's frame at once.
        m_blackView = new Box(palette::Other::black40, 0, this);
        m_blackView->hide();
        m_blackView->installEventFilter(this);
        layOut();
    }
    return m_blackView;
}

void BaseAccessoryView::invalidateIntrinsicContentSize()
{
    m_cacheIntrinsicContentSize = {-1, bottomStackHeight() + topStackHeight()};
    // Signals only a real change of height, so repeated calls, for instance on typing that adds no
    // line, stay quiet. The width of -1 states no preference.
    if (m_cacheIntrinsicContentSize != m_previousIntrinsicContentSize) {
        emit onContentSizeChanged(m_cacheIntrinsicContentSize);
        m_previousIntrinsicContentSize = m_cacheIntrinsicContentSize;
    }
    updateGeometry();
    // Docked by hand rather than by a layout, it keeps its bottom edge where it is.
    if (QWidget *parent = parentWidget(); parent && !(parent->layout() && parent->layout()->indexOf(this) >= 0)) {
        const int height = sizeHint().height();
        // Growing moves the top edge up: at y 700 with height 60, a new height of 100 gives y 660,
        // and the bottom edge stays at 760.
        if (height != this->height())
            setGeometry(x(), y() + this->height() - height, width(), height);
    }
    layOut();
}

QSize BaseAccessoryView::sizeHint() const
{
    // The strip on top of the content is the room for the scrolling button, which stands above the
    // top stack.
    return {KivraMenuViewLayout::width(), stripHeight + m_cacheIntrinsicContentSize.height()};
}

void BaseAccessoryView::resizeEvent(QResizeEvent *event)
{
    Box::resizeEvent(event);
    layOut();
}

bool BaseAccessoryView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        updateMask();
    return Box::eventFilter(watched, event);
}

QWidget *BaseAccessoryView::topView() const
{
    // The auto-complete view goes before the custom one, for the height as well as for the layout.
    return m_autoCompleteView ? m_autoCompleteView.get() : m_cacheTopView.get();
}

int BaseAccessoryView::topStackHeight() const
{
    const QWidget *view = topView();
    if (!view)
        return 0;
    return view->hasHeightForWidth() ? view->heightForWidth(width()) : view->sizeHint().height();
}

int BaseAccessoryView::bottomStackHeight() const
{
    if (!m_line)
        return 0;
    if (m_line == m_textInputAccessoryView)
        return m_textInputAccessoryView->sizeHint().height();
    // A widget without a layout gives a size hint of -1, so the minimum height is counted too;
    // that also keeps the result from being negative.
    return std::max({m_line->sizeHint().height(), m_line->minimumSizeHint().height(), m_line->minimumHeight()});
}

void BaseAccessoryView::adopt(QWidget *view, QWidget *holder)
{
    if (!view || view->parentWidget() == holder)
        return;
    // Hidden explicitly, so that the view does not appear together with its holder but waits for
    // its own show().
    view->hide();
    view->setParent(holder);
}

void BaseAccessoryView::layOut()
{
    // Setting a child's geometry can lead back here, for example through a text bar that reports a
    // change of its content; the inner call is ignored.
    if (m_isLayingOut)
        return;
    m_isLayingOut = true;
    const int width = this->width();
    const int bottom = bottomStackHeight();
    const int top = topStackHeight();
    // The other frames hang on this edge, so m_translation moves the whole bar. At rest, with a
    // bottom of 60, a top of 40 and the bar at its hinted height, the line starts at stripHeight +
    // 40, the top stack at stripHeight and the button's holder at 0.
    const int bottomTop = height() - bottom + m_translation;
    const QRect bottomFrame(0, bottomTop, width, bottom);
    m_bottomStackView->setGeometry(bottomFrame);
    m_backgroundView->setGeometry(0, bottomTop, width, std::max(bottom, height() - bottomTop));
    if (m_line)
        m_line->setGeometry(0, 0, width, bottom);
    if (m_blackView)
        m_blackView->setGeometry(m_backgroundView->geometry());

    const int topTop = bottomTop - top + m_topTranslation;
    m_topStackView->setGeometry(0, topTop, width, top);
    if (QWidget *view = topView())
        view->setGeometry(0, 0, width, top);
    // Straddles the upper edge of the top stack, 5 pixels above it and 5 below.
    m_shadowView->setGeometry(0, topTop - shadowHeight / 2, width, shadowHeight);
    m_scrollingButtonHolder->setGeometry(width - scrollingButtonTrailing - scrollingButtonSize, topTop - stripHeight,
                                         scrollingButtonSize, scrollingButtonSize);
    m_isLayingOut = false;
    updateMask();
}

void BaseAccessoryView::updateMask()
{
    // Only what is drawn takes clicks; the rest of the bar lets them through to the transcript.
    QRegion region;
    for (const QWidget *part : {static_cast<QWidget *>(m_topStackView), static_cast<QWidget *>(m_backgroundView),
                                static_cast<QWidget *>(m_bottomStackView), static_cast<QWidget *>(m_shadowView),
                                static_cast<QWidget *>(m_blackView)}) {
        // isHidden() instead of isVisible(), so the mask is right even when it is computed before
        // the bar itself is on screen. The black view may not exist yet and is then null.
        if (part && !part->isHidden() && !part->size().isEmpty())
            region += part->geometry();
    }
    if (!m_scrollingButtonHolder->isHidden() && !m_scrollingButton->isHidden()) {
        // The mask clips painting too: the round button's shadow needs its round room, or its square frame shows.
        const QRect shadow = m_scrollingButton->frameWithShadow().translated(m_scrollingButtonHolder->pos());
        region += QRegion(shadow, QRegion::Ellipse) + m_scrollingButtonHolder->geometry();
    }
    // An empty region would mean no mask at all, and the whole bar would take clicks.
    setMask(region.isEmpty() ? QRegion(0, height() - 1, 1, 1) : region);
}

}  // namespace kivra
