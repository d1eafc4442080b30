/*
 * Shows a text over a box and a background picture, all three direct children of the overlay.
 * setText() fills the label and lays out again, and the tap handler tests points against the box's
 * geometry, so the last layout decides which taps close the banner. The label is created last and
 * therefore paints above the box and the picture.
 */
#include "ui/overlays/profile_announce_view.h"

#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/navigation_controller.h"
#include "ui/kit/tap_gesture.h"

namespace kivra {

namespace {

// The picture reaches 25 points above the box; it begins below the chat's title bar, which stays in view.
constexpr int pictureAbove = 25;
constexpr int boxTop = NavigationController::barHeight + 4 + pictureAbove;

}  // namespace

ProfileAnnounceView::ProfileAnnounceView(QWidget *parent)
    : KeptOverlay(parent),
      m_annouceBackgroundImageView(new ImageView(Image::named("popup_announce_bg"), this)),
      m_announceBaseView(new Box(this)),
      m_announceLabel(new Label({}, fonts::bodyR(), palette::Text::primary, this))
{
    m_annouceBackgroundImageView->setContentMode(ContentMode::scaleToFill);
    m_annouceBackgroundImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_announceLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_announceLabel->setLines(0);
    addTapGesture(this, [this](QPoint point) {
        if (!m_announceBaseView->geometry().contains(point))
            takeDown();
    });
}

void ProfileAnnounceView::setText(const QString &text)
{
    m_announceLabel->setText(text);
    m_announceLabel->setAccessibleName(text);
    // A new text does not resize the overlay, so the label's height has to be worked out here; the
    // handler ignores its event, which is why null will do.
    resizeEvent(nullptr);
}

void ProfileAnnounceView::resizeEvent(QResizeEvent *)
{
    const QRect box(16, boxTop, width() - 32, boxHeight);
    m_announceBaseView->setGeometry(box);
    m_annouceBackgroundImageView->setGeometry(box.adjusted(-16, -pictureAbove, 16, 35));
    // The text may run below the box, which keeps its size.
    const int textWidth = box.width() - 32;
    m_announceLabel->setGeometry(box.left() + 16, box.top() + 24, textWidth,
                                 m_announceLabel->heightForWidth(textWidth));
}

}  // namespace kivra
