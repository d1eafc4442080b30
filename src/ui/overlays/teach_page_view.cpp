/*
 * Walks through three steps by refilling one set of widgets. The button calls next(), which
 * advances m_pageStep and then runs setUIsDisplay(); that swaps texts and pictures and ends in
 * layOut(), which a resize also runs. Content and geometry both derive from m_pageStep, so a step
 * changed without setUIsDisplay() would leave the old content on screen. Leaving the third step
 * emits a signal and takes the overlay down.
 */
#include "ui/overlays/teach_page_view.h"

#include "ui/kit/button.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"

#include <cmath>

namespace kivra {

namespace {

// Holds bare pointers, which stay valid after textsOf() returns because they point to string
// literals.
struct StepTexts {
    const char *title;
    const char *content;
    const char *button;
};

StepTexts textsOf(TeachPageView::Steps step)
{
    switch (step) {
    case TeachPageView::Steps::first:
        return {"你可以跟奇芙說話囉！", "奇芙裝了麥克風了！\n跟著我一步一步看看有什麼語音新功能。", "下一步"};
    case TeachPageView::Steps::second:
        return {"告訴奇芙你想找什麼？", "出現聲波紋時，代表奇芙在聽你說話了，\n你可以直接跟奇芙說出你想要的服務。",
                "下一步"};
    case TeachPageView::Steps::third:
        break;
    }
    return {"奇芙還聽得懂更多指令 ", "你可以在右上角「更多」的圖示看奇芙還能幫你什麼。 ", "開始體驗奇芙"};
}

// The bottom inset of the screen: none on a desktop, so the pictures of the bottom controls reach 8 points below it.
constexpr int bottomSafeArea = 0;
constexpr int statusBarHeight = 0;

}  // namespace

TeachPageView::TeachPageView(QWidget *parent)
    : KeptOverlay(parent),
      m_backgroundView(new Box(palette::Other::black40, 0, this)),
      m_targetBaseView(new Box(this)),
      m_targetImageView(new ImageView(m_targetBaseView)),
      m_firstStepView(new Box(this)),
      m_firstStepBackgroundImageView(new ImageView(m_firstStepView)),
      m_firstStepTitleLabel(new Label({}, fonts::h2(), palette::Text::btGreen, m_firstStepView)),
      m_firstStepContentLabel(new Label({}, fonts::bodyL(), palette::Text::primary, m_firstStepView)),
      m_firstStepButton(new Button({}, m_firstStepView))
{
    m_firstStepBackgroundImageView->setContentMode(ContentMode::scaleToFill);
    m_targetImageView->setContentMode(ContentMode::scaleAspectFit);
    m_firstStepContentLabel->setLines(0);
    m_firstStepButton->setTitleFont(fonts::bodyM());
    m_firstStepButton->setLook({.title = palette::Text::primary, .fill = palette::Contents::green1});
    m_firstStepButton->setCornerRadius(6);
    m_firstStepButton->addTouchUpInside([this] { next(); });
    // The first step needs its content before any click, since next() fills only the steps after
    // it.
    setUIsDisplay();
}

QString TeachPageView::stepBackground(Steps step)
{
    return step == Steps::third ? QStringLiteral("teach_bg_top") : QStringLiteral("teach_bg_bottom");
}

QString TeachPageView::target(Steps step)
{
    switch (step) {
    case Steps::first:
        return QStringLiteral("teach_switch");
    case Steps::second:
        return QStringLiteral("teach_wave");
    case Steps::third:
        break;
    }
    return QStringLiteral("teach_prompt");
}

void TeachPageView::next()
{
    switch (m_pageStep) {
    case Steps::first:
        m_pageStep = Steps::second;
        break;
    case Steps::second:
        m_pageStep = Steps::third;
        break;
    case Steps::third:
        // The step stays at third, and the return skips the refresh below, which is for a step
        // that follows.
        emit onLeave();
        takeDown();
        return;
    }
    setUIsDisplay();
    m_firstStepButton->setFocus();
}

void TeachPageView::setUIsDisplay()
{
    const StepTexts texts = textsOf(m_pageStep);
    m_firstStepTitleLabel->setText(texts.title);
    m_firstStepTitleLabel->setAccessibleName(texts.title);
    m_firstStepContentLabel->setText(texts.content);
    m_firstStepContentLabel->setAccessibleName(texts.content);
    m_firstStepButton->setTitle(texts.button);
    m_firstStepButton->setAccessibleName(texts.button);
    m_targetImageView->setImage(Image::named(target(m_pageStep)));
    m_firstStepBackgroundImageView->setImage(Image::named(stepBackground(m_pageStep)));
    // The base reaches from the picture's top to the bottom of the overlay, so white hides the
    // dimming across the whole strip, while clear lets it show around the picture.
    m_targetBaseView->setBackgroundColor(m_pageStep == Steps::second ? palette::white : palette::clear);
    layOut();
}

void TeachPageView::resizeEvent(QResizeEvent *)
{
    layOut();
}

void TeachPageView::layOut()
{
    const int w = width();
    const int h = height();
    m_backgroundView->setGeometry(rect());

    // The picture of the control, and the card beside it.
    QRect target;
    QRect card;
    // With h = 800 this is 808. QRect::bottom() is the last row inside, hence the - 1 below: the
    // first step's picture ends at row 807 and starts at 708, and its card ends at 702, leaving
    // five free rows.
    const int targetBottom = h - (bottomSafeArea - 8);
    switch (m_pageStep) {
    case Steps::first:
        target = QRect(0, 0, 192, 100);
        target.moveBottom(targetBottom - 1);
        target.moveLeft((w - target.width()) / 2 + 1);
        card = QRect(24, 0, w - 24 - 16, 175);
        card.moveBottom(target.top() - 5 - 1);
        break;
    case Steps::second:
        target = QRect(0, 0, w, 93);
        target.moveBottom(targetBottom - 1);
        card = QRect(24, 0, w - 24 - 16, 175);
        card.moveBottom(target.top() - 11 - 1);
        break;
    case Steps::third:
        target = QRect(w - 10 - 31, statusBarHeight + 7, 31, 31);
        // The picture covers rows 7 to 37 and 5.7 rounds to 6, so the card starts at 44.
        card = QRect(12, target.bottom() + 1 + static_cast<int>(std::lround(5.7)), w - 24, 171);
        break;
    }
    m_targetBaseView->setGeometry(0, target.top(), w, h - target.top());
    m_targetImageView->setGeometry(target.translated(0, -target.top()));
    m_firstStepView->setGeometry(card);

    // Inside the card.
    const bool isThird = m_pageStep == Steps::third;
    m_firstStepBackgroundImageView->setGeometry(m_firstStepView->rect());
    const int titleTop = isThird ? 26 : 16;
    m_firstStepTitleLabel->setGeometry(24, titleTop, card.width() - 48, 28);
    const int contentWidth = card.width() - 24 - 16;
    const int contentTop = titleTop + 28 + 6;
    // The height depends on the label's current text, so setUIsDisplay() sets the texts before it
    // calls layOut().
    m_firstStepContentLabel->setGeometry(24, contentTop, contentWidth,
                                         m_firstStepContentLabel->heightForWidth(contentWidth));
    const QSize button(isThird ? 126 : 84, 30);
    // The button follows the text at a gap of 16 but stops 16 above the card's lower edge. In the
    // first step the text starts at 50 and the limit is 175 - 16 - 30 = 129, so a text up to 63
    // high moves the button and a taller one leaves it at 129.
    const int buttonTop =
        std::min(m_firstStepContentLabel->geometry().bottom() + 1 + 16, card.height() - 16 - button.height());
    m_firstStepButton->setGeometry(card.width() - 16 - button.width(), buttonTop, button.width(), button.height());
}

}  // namespace kivra
