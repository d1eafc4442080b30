/*
 * Offers keyboard and microphone side by side on one panel and reports the choice as a signal. The
 * microphone's place holds two layers, a button and an animation, and the constructor starts with
 * the animation showing and the button hidden. Taps on the two buttons emit directly; taps on the
 * panel or the animation go through handleBaseViewTap(), which first swaps the button in and then
 * decides by position.
 */
#include "ui/input/switch_input_mode_view.h"

#include "ui/kit/layout_tables.h"
#include "ui/kit/stack.h"
#include "ui/kit/tap_gesture.h"

#include <QGridLayout>

namespace kivra {

namespace {

constexpr int panelRadius = 30;

Button *choice(const QString &image, const QString &title)
{
    auto *button = new Button(title);
    button->setLook({.title = palette::Text::primary, .image = Image::named(image)});
    button->setTitleFont(fonts::bodyM());
    button->setCornerRadius(capsule);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

}  // namespace

SwitchInputModeView::SwitchInputModeView(QWidget *parent)
    : Box(parent),
      m_switchBaseView(new Box(palette::white, panelRadius)),
      m_keyboardButton(choice("accessory_switch_keyboard", "鍵盤輸入")),
      m_microphoneButton(choice("accessory_switch_microphone", "語音輸入")),
      m_animationView(new MicrophoneAnimationView)
{
    setFixedHeight(height);
    m_switchBaseView->setShadow(Shadow{{0, 2}, 10, palette::Effect::buttomContainer});

    auto *microphonePlace = new QWidget;
    microphonePlace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layers = new QGridLayout(microphonePlace);
    layers->setContentsMargins({});
    layers->addWidget(m_microphoneButton, 0, 0);
    layers->addWidget(m_animationView, 0, 0);  // Above the button.
    m_animationView->setCornerRadius(capsule);

    Box *divider = new Box(palette::Contents::bgGray);
    divider->setFixedSize(1, 24);
    m_switchBaseView->setLayout(row({{m_keyboardButton, 1}, {divider, 0, Qt::AlignVCenter}, {microphonePlace, 1}},
                                    {.spacing = 4, .margins = edgeInsets(4, 4, 4, 4)}));
    setLayout(column({m_switchBaseView}, {.margins = edgeInsets(8, 16, 8, 16)}));

    // It shows itself once the chat has had a moment to settle.
    m_switchBaseView->hide();
    after(panelDelay, this, [this] { m_switchBaseView->show(); });
    m_microphoneButton->setEnabled(true);
    playAnimation();

    m_keyboardButton->addTouchUpInside([this] { emit selectedKeyboard(); });
    m_microphoneButton->addTouchUpInside([this] { emit selectedMic(); });
    addTapGesture(m_switchBaseView, [this](QPoint point) { handleBaseViewTap(point); });
    // The animation covers the microphone's place, so its tap is passed on as a point on the
    // panel. Its centre lies in the right half and therefore counts as the microphone: on a panel
    // 343 wide it is near x = 257, past the middle at 171.5.
    m_animationView->addTouchUpInside(
        [this] { handleBaseViewTap(m_animationView->mapTo(m_switchBaseView, m_animationView->rect().center())); });
}

void SwitchInputModeView::showMicrophoneButton()
{
    m_animationView->stop();
    m_animationView->hide();
    m_microphoneButton->show();
}

void SwitchInputModeView::setMicrophoneButton(const Image &image, bool enabled)
{
    // Starts from the present look so that the title colour survives a change of image. A hidden
    // button stays hidden: this does not end the animation.
    ButtonLook look = m_microphoneButton->look();
    look.image = image;
    m_microphoneButton->setLook(look);
    m_microphoneButton->setDisabledLook({.title = palette::Text::gray2, .image = image});
    m_microphoneButton->setEnabled(enabled);
}

void SwitchInputModeView::playAnimation()
{
    m_microphoneButton->hide();  // The animation stands in its place.
    // A lambda cannot name itself, so it is handed itself as an argument, and each completion
    // handler keeps its own copy. A run that reports itself unfinished ends the chain.
    const auto playAgain = [this](auto &self, bool finished) -> void {
        if (finished && m_animationView->playCount() < plays)
            m_animationView->play([self](bool next) { self(self, next); });
    };
    m_animationView->play([playAgain](bool finished) { playAgain(playAgain, finished); });
}

void SwitchInputModeView::handleBaseViewTap(QPoint point)
{
    const bool microphoneIsEnabled = m_microphoneButton->isEnabled();
    showMicrophoneButton();
    // With the microphone disabled, a tap here ends the animation and reports nothing, whichever
    // half it hit. The keyboard button has a handler of its own and is not affected.
    if (!microphoneIsEnabled)
        return;
    // The right half is the microphone's; the middle itself belongs to the keyboard.
    if (point.x() > m_switchBaseView->width() / 2.0)
        emit selectedMic();
    else
        emit selectedKeyboard();
}

}  // namespace kivra
