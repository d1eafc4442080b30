/*
 * Fills and places two kinds of transcript cells whose containers draw no bubble. In
 * AnnoMessageCell, configure() picks between a note with a turning arrow and a notice with a
 * dashed underline, then apply() places the parts from the message size. An open note's page lives
 * in a web view taken from WebViewManager when first needed and handed back by prepareForReuse(),
 * which the destructor also calls. m_loadedContent records what that view was given and has to be
 * reset with it.
 */
#include "ui/transcript/anno_message_cell.h"

#include "ui/kit/layout_tables.h"
#include "ui/kit/tap_gesture.h"
#include "ui/web/web_view_manager.h"

#include <QPainter>
#include <QtMath>

namespace kivra {

namespace {

constexpr int iconLeading = 20;
constexpr int titleLeading = iconLeading + AnnotationLayout::titleSize.width() + 10;
constexpr int lineHeight = AnnotationLayout::titleSize.height();
constexpr Duration arrowDuration = 300ms;

}  // namespace

TurningImageView::TurningImageView(const Image &image, QWidget *parent) : QWidget(parent), m_image(image)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The steps interpolate between two fixed ends: from 0 to 3, progress 0.5 gives an angle of 1.5. A
// call during a turn starts at the angle reached so far, so the image does not jump.
void TurningImageView::turnTo(double angle, Duration duration)
{
    const double from = m_angle;
    m_turn.start(duration, [this, from, angle](double progress) {
        m_angle = from + (angle - from) * progress;
        update();
    });
}

void TurningImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin goes to the centre before the rotation, and the image is drawn around that
    // origin; otherwise it would swing about the widget's corner.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(qRadiansToDegrees(m_angle));
    const QSize size = m_image.size();
    m_image.draw(painter, QRect(QPoint(-size.width() / 2, -size.height() / 2), size));
}

AnnoMessageCell::AnnoMessageCell(QWidget *parent)
    : BaseChatViewCell(parent),
      m_annoBaseView(new Box(containerView())),
      m_annoImageView(new ImageView(Image::named("exclamationMark"), m_annoBaseView)),
      m_annoTitleLabel(new Label(u"注意事項"_qs, fonts::body2L(), palette::Text::primary, m_annoBaseView)),
      m_annoArrowImageView(new TurningImageView(Image::named("arrowBottom"), m_annoBaseView)),
      m_underline(new DashedLine(m_annoBaseView)),
      m_contentArea(new Box(m_annoBaseView))
{
    containerView()->setHasBubble(false);
    m_underline->makeDashedBorderLine(true);
    m_underline->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_contentArea->setAttribute(Qt::WA_TransparentForMouseEvents);  // A tap on an open note closes it.
    addTapGesture(m_annoBaseView, [this](QPoint) {
        if (m_onClickedAnno)
            m_onClickedAnno();
    });
}

AnnoMessageCell::~AnnoMessageCell()
{
    // The web view is a child of the content area and would be deleted with it. In a destructor
    // the call resolves to this class's own version, while the members still exist.
    prepareForReuse();
}

void AnnoMessageCell::configure(const MockMessage &message)
{
    BaseChatViewCell::configure(message);
    // Has to follow the base's configure(), which may have set the sender's photo.
    avatarView()->setImage({});
    const bool isFirst = std::exchange(m_isFirstConfigure, false);
    if (const auto *note = message.kind.as<kinds::Annotation>()) {
        m_annoTitleLabel->setText(note->model.title);
        m_annoImageView->setImage(Image::named("common_annotation"));
        m_annoArrowImageView->show();
        m_underline->hide();
        // A reused cell shows its new row's state at once; only the row it showed already turns.
        const bool isSameRow = !isFirst && m_annoArrowImageView->property("row") == message.messageId;
        m_annoArrowImageView->turnTo(note->model.isOpen ? M_PI : 0, isSameRow ? arrowDuration : Duration());
        m_annoArrowImageView->setProperty("row", message.messageId);
        m_contentArea->setVisible(note->model.isOpen);
        if (note->model.isOpen)
            showContent(note->model);
    } else if (const auto *notice = message.kind.as<kinds::AnnotationThree>()) {
        m_annoTitleLabel->setText(notice->model.title);
        m_annoImageView->setImage(Image::named("exclamationMark"));
        m_annoArrowImageView->hide();
        // Forgets the row, so a note shown here next takes its angle without a turn.
        m_annoArrowImageView->setProperty("row", QVariant());
        m_underline->show();
        m_contentArea->hide();
    }
    m_annoBaseView->setAccessibleName(m_annoTitleLabel->text());
}

void AnnoMessageCell::showContent(const AnnoModel &model)
{
    if (!m_annoContentWebView) {
        m_annoContentWebView = WebViewManager::getWebView(qCeil(AnnotationLayout::width()));
        m_annoContentWebView->setParent(m_contentArea);
        m_annoContentWebView->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_annoContentWebView->page()->setBackgroundColor(Qt::transparent);
        // Shows the view when a load ends, even a failed one, as the flag is ignored. The
        // connection is kept so that prepareForReuse() can cut it before the view goes back;
        // otherwise later loads would still trigger this handler.
        m_loadConnection = connect(m_annoContentWebView, &QWebEngineView::loadFinished, m_annoContentWebView,
                                   [view = m_annoContentWebView](bool) { view->show(); });
    }
    m_annoContentWebView->setGeometry(QRect(QPoint(), m_contentArea->size()));
    // Closing and reopening the same note keeps the page that was already loaded.
    if (model.content == m_loadedContent)
        return;
    m_loadedContent = model.content;
    m_annoContentWebView->hide();  // Until the note's own page is in.
    m_annoContentWebView->loadHtml(model.content);
}

void AnnoMessageCell::prepareForReuse()
{
    BaseChatViewCell::prepareForReuse();
    if (!m_annoContentWebView)
        return;
    disconnect(m_loadConnection);
    WebViewManager::recycle(std::exchange(m_annoContentWebView, nullptr));
    // The next view starts without this page, so even the same content must count as new.
    m_loadedContent.clear();
}

void AnnoMessageCell::apply(const BaseMessageAttributes &attributes)
{
    const QSize container = attributes.messageSize.toSize();
    m_annoBaseView->setGeometry(QRect(QPoint(), container));
    m_annoImageView->setGeometry(iconLeading, 0, AnnotationLayout::titleSize.width(), lineHeight);
    const int arrowWidth = AnnotationLayout::titleSize.width();
    const int room = container.width() + 10 - arrowWidth - titleLeading;
    // std::clamp requires an upper bound that is not below the lower one, so a negative room in a
    // narrow container becomes 0.
    const int titleWidth = std::clamp(m_annoTitleLabel->sizeHint().width(), 0, std::max(room, 0));
    m_annoTitleLabel->setGeometry(titleLeading, 0, titleWidth, lineHeight);
    m_annoArrowImageView->setGeometry(titleLeading + titleWidth, 0, arrowWidth, lineHeight);
    m_underline->setGeometry(titleLeading, 0, titleWidth, lineHeight);
    // A closed note is as high as its title line, which leaves 0 here; a lower container also
    // gives 0 and not a negative height.
    m_contentArea->setGeometry(titleLeading, lineHeight, qCeil(AnnotationLayout::width()),
                               std::max(container.height() - lineHeight, 0));
    if (m_annoContentWebView)
        m_annoContentWebView->setGeometry(QRect(QPoint(), m_contentArea->size()));
}

AnnoTwoMessageCell::AnnoTwoMessageCell(QWidget *parent)
    : BaseChatViewCell(parent),
      m_annoBaseView(new Box(palette::Contents::bgGray, 4, containerView())),
      m_annoTitleLabel(new Label(u"注意事項"_qs, fonts::footNoteR(), palette::Text::primary, m_annoBaseView))
{
    containerView()->setHasBubble(false);
    m_annoTitleLabel->setLines(0);
    m_annoTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void AnnoTwoMessageCell::configure(const MockMessage &message)
{
    BaseChatViewCell::configure(message);
    if (const auto *note = message.kind.as<kinds::AnnotationTwo>()) {
        m_annoTitleLabel->setText(note->model.title);
        avatarView()->setImage({});
    }
}

void AnnoTwoMessageCell::apply(const BaseMessageAttributes &attributes)
{
    // The base has already placed the time with its own spacing. Only x changes here, and it has
    // to be redone after every shared layout.
    if (message().kind.is<kinds::AnnotationTwo>()) {
        QRect time = messageBottomLabel()->geometry();
        time.moveLeft(MessageLayout::avatarSize.width() + MessageLayout::avatarInset);
        messageBottomLabel()->setGeometry(time);
    }
    const QRect container(QPoint(), attributes.messageSize.toSize());
    const QRect box = container - AnnotationTwoLayout::containerInsets;
    m_annoBaseView->setGeometry(box);
    // annotationTwoSize() adds these same two insets around the measured text, so changing them in
    // one place alone would cut or pad the text.
    m_annoTitleLabel->setGeometry(QRect(QPoint(), box.size()) - AnnotationTwoLayout::titleEdgeInsets);
}

}  // namespace kivra
