#include "ui/overlays/prize_draw_view.h"

#include "conversation/dispatch_plan.h"
#include "ui/kit/button.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/stack.h"

#include <algorithm>

namespace kivra {

namespace {

constexpr QSize pictureSize{260, 180};
constexpr int sideMargin = 24;  // Both of the screen beside the card and of the card beside what it holds.
constexpr auto plainCard = "prize_card_plain";

}  // namespace

PrizeDrawView::PrizeDrawView(qint64 lotteryCount, const QString &lotteryId, const QString &mainImg,
                             const QString &scratchImg, const QString &token, QWidget *parent)
    : CustomView(parent),
      m_lotteryId(lotteryId),
      m_token(token),
      m_scratchImg(scratchImg),
      m_closeBtn(Button::withImage("cross", "關閉")),
      m_mainImgView(new ImageView),
      m_countLine(new QWidget),
      m_runningLabel(new Label("抽獎中，請稍候…", fonts::bodyR(), palette::Text::gray1)),
      m_runButton(Button::primary("立即抽獎"))
{
    setBackgroundColor(palette::Other::black40);

    auto *card = new Box(palette::white, 16);
    card->setShadow(Shadow{{0, 4}, 20, palette::Effect::buttomContainer});
    auto *banner = new ImageView(Image::named("prize_draw_banner"));
    banner->setFixedHeight(64);
    m_closeBtn->setFixedSize(40, 40);
    m_mainImgView->setFixedSize(pictureSize);
    m_mainImgView->setContentMode(ContentMode::scaleAspectFit);
    m_mainImgView->setCornerRadius(12);
    // Until its artwork arrives, and when it never does, the prize shows as a plain ticket of its own.
    m_mainImgView->setPlainWhileLoading(true);

    auto *countLabel = new Label(QString::number(lotteryCount), fonts::h2(), palette::Text::btGreen);
    countLabel->setAccessibleName(countLabel->text());
    auto *descLLabel = new Label("你還有", fonts::bodyR());
    auto *descRLabel = new Label("次抽獎機會", fonts::bodyR());
    m_countLine->setLayout(row({stretch(),
                                {descLLabel, 0, Qt::AlignVCenter},
                                gap(6),
                                countLabel,
                                gap(6),
                                {descRLabel, 0, Qt::AlignVCenter},
                                stretch()}));
    m_runningLabel->setAlignment(Qt::AlignHCenter);
    m_runningLabel->setFixedHeight(countLabel->sizeHint().height());
    m_runningLabel->hide();
    m_runButton->setAccessibleName(m_runButton->title());

    m_closeBtn->addTouchUpInside([this] { closePage(); });
    setEscapeControl(m_closeBtn);  // Disabled while a draw runs, so that Esc cannot cancel it either.
    m_runButton->addTouchUpInside([this] { run(); });

    card->setLayout(column({row({stretch(), m_closeBtn}),
                            banner,
                            gap(8),
                            {m_mainImgView, 0, Qt::AlignHCenter},
                            gap(16),
                            m_countLine,
                            m_runningLabel,
                            gap(20),
                            m_runButton},
                           {.margins = edgeInsets(8, sideMargin, 24, sideMargin)}));
    setLayout(column({stretch(), card, stretch()}, {.margins = edgeInsets(0, sideMargin, 0, sideMargin)}));
    showPicture(mainImg);
}

void PrizeDrawView::resizeEvent(QResizeEvent *event)
{
    // On a narrow phone the card is narrower than the prize: the prize shrinks with it, whole and centred, where a
    // fixed size would stand out of the card on the right.
    const int room = std::max(1, width() - 4 * sideMargin);
    m_mainImgView->setFixedSize(
        pictureSize.scaled(std::min(room, pictureSize.width()), pictureSize.height(), Qt::KeepAspectRatio));
    CustomView::resizeEvent(event);
}

void PrizeDrawView::run()
{
    if (m_isRunning || m_isDone)
        return;
    m_isRunning = true;
    m_closeBtn->setEnabled(false);
    m_countLine->hide();
    m_runningLabel->show();
    m_runButton->setEnabled(false);
    showPicture(m_scratchImg);
    m_draw.start(drawDuration, [this] {
        m_isRunning = false;
        m_isDone = true;
        emit sendDataBack({.lotteryId = m_lotteryId, .token = m_token});
        remove();
    });
}

void PrizeDrawView::closePage()
{
    if (m_isRunning || m_isDone)
        return;
    m_isDone = true;
    remove();
    emit normalClose();
}

void PrizeDrawView::showPicture(const QString &address)
{
    // The picture comes over http or https only; any other address leaves it empty.
    const PictureSource source = pictureSource(address, true);
    m_mainImgView->setImage(Image::named(plainCard));
    m_mainImgView->downloaded(source.type == PictureSource::Type::gifUrl ? PhotoType::gifUrl(address)
                                                                         : PhotoType::url(address),
                              ContentMode::scaleAspectFit);
}

}  // namespace kivra
