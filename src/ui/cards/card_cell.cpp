/*
 * Builds one card of the transcript from a model: a top area, middle rows, link buttons and a
 * foldable note. CardCell::configure() stores the model, fills the parts and ends with
 * layOutCard(), which stacks them from top to bottom and settles the card's height. A cell can be
 * configured again and again: rows and buttons are kept and hidden when surplus, while the top
 * area's contents are thrown away and rebuilt. Taps come back through the events given to
 * configure(), together with the dependencies stored beside them.
 */
#include "ui/cards/card_cell.h"

#include "ui/cards/card_heights.h"

#include "ui/cards/card_bodies.h"
#include "ui/kit/button.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/tap_gesture.h"

#include <QPainter>

namespace kivra {
namespace {

constexpr int radius = 12;
constexpr Shadow shadow{{0, 6}, 20, palette::Effect::card};

/// Where a stack of texts of that height stands, for each position of its picture.
QRect stackFrame(Position position, QSizeF size, int stackHeight, int lineOfBodyM)
{
    const double width = size.width();
    const double height = size.height();
    // The three values are offsets from a stack that fills the width and sits at the centre. For
    // onHand in an area of 300 by 200, a stack 60 high gets a width of 300 - 150 = 150, x = 150 -
    // 75 = 75 and y = 100 - 24 - 30 = 46.
    double widthConstant = 0;
    double centerX = 0;
    double centerY = 0;
    switch (position) {
    case Position::inCard:
        widthConstant = -0.3 * width;
        break;
    case Position::noCard:
        widthConstant = -horizontal(GeneralTopViewLayout::viewPadding);
        break;
    case Position::onHand:
        centerY = -0.12 * height;
        widthConstant = -0.5 * width;
        break;
    case Position::onKivraHand:
        centerX = -0.18 * height;
        centerY = 0.28 * height;
        widthConstant = -0.5 * width;
        break;
    case Position::onDesk:
        centerX = -0.164 * width;
        centerY = 0.28 * height;
        widthConstant = -0.528 * width;
        break;
    case Position::onTop:
        centerY = -0.34 * height + 28;
        widthConstant = -0.15 * width;
        break;
    case Position::underATM:
        // The half height cancels out, so the stack's centre lies 15 pixels plus one line below
        // the top, however tall the area is.
        centerY = -0.5 * height + 15 + lineOfBodyM;
        widthConstant = -0.572 * width;
        break;
    case Position::onPDFLeft:
        centerX = -0.168 * width;
        widthConstant = -0.536 * width;
        break;
    case Position::onVIP:
        // Here the top edge is what is fixed: adding half of the stack's height makes y come out
        // as 122 for any number of texts, as long as it fits.
        centerY = 122 - 0.5 * height + 0.5 * stackHeight;
        break;
    }
    const double stackWidth = std::max(width + widthConstant, 10.0);
    const double x = width / 2 + centerX - stackWidth / 2;
    const double y = height / 2 + centerY - stackHeight / 2.0;
    // The stack is pushed up if it would pass the foot, and then held at the top edge. One taller
    // than the area therefore starts at 0 and overflows downwards, which keeps its first text in
    // view.
    return QRectF(x, std::max(0.0, std::min(y, height - stackHeight)), stackWidth, stackHeight).toRect();
}

Label *labelFor(const TextInputMode &mode, QWidget *parent)
{
    auto *label = new Label(parent);
    label->setAttributeText(mode);
    return label;
}

}  // namespace

CardTopView::CardTopView(QWidget *parent) : Box(parent), m_image(new ImageView(this)), m_cardImage(new ImageView(this))
{
    m_image->setContentMode(ContentMode::scaleToFill);
    m_cardImage->setContentMode(ContentMode::scaleAspectFit);
}

// A parent's round corners do not clip a child widget in Qt, so the picture has to be rounded
// along with the area.
void CardTopView::roundWithArtwork(Corners corners, int cornerRadius)
{
    round(corners, cornerRadius);
    m_image->round(corners, cornerRadius);
}

void CardTopView::clear()
{
    // Deleting the content takes its labels and tag with it, and its destroyed signal removes the
    // notice. The pointer is reset so that a second clear() deletes nothing.
    delete m_content;
    m_content = nullptr;
    m_image->setImage({});
    m_image->hide();
    m_cardImage->setImage({});
    m_cardImage->hide();
    setBackgroundColor(palette::clear);
}

void CardTopView::configure(const TopPlan &plan)
{
    // The view is reused, and each branch below sets only what it needs, so leftovers of the
    // previous card have to go first.
    clear();
    const QSize size = plan.size.toSize();
    resize(size);
    m_image->setGeometry(rect());
    // clear() has hidden both pictures, so showing the view again is part of setting it.
    const auto showPicture = [](ImageView *view, const QString &name) {
        if (Image::exists(name))
            view->setImage(Image::named(name));
        else
            view->downloaded(name, ContentMode::scaleToFill);
        view->show();
    };
    if (const auto *photo = std::get_if<PhotoTop>(&plan.layout)) {
        showPicture(m_image, photo->name);
        return;
    }
    if (const auto *body = std::get_if<CustomType>(&plan.layout)) {
        setBackgroundColor(palette::white);
        m_content = makeBody(*body, size, this);
        m_content->show();
        return;
    }
    // What remains without texts is an area with nothing to draw; it stays as clear() left it.
    const auto *texts = std::get_if<TextsInput>(&plan.layout);
    if (!texts)
        return;
    const BackgroundType &background = texts->backgroundType;
    if (background.kind == BackgroundType::Kind::color) {
        setBackgroundColor(background.color);
    } else if (background.kind == BackgroundType::Kind::photo) {
        showPicture(m_image, background.name);
    } else {
        // The third kind lays the named card picture over a common background, with a tenth free
        // on each side: 300 by 200 gives 240 by 160 at (30, 20).
        m_image->setImage(Image::named("creditcardBg"));
        m_image->show();
        m_cardImage->setGeometry(
            QRectF(size.width() * 0.1, size.height() * 0.1, size.width() * 0.8, size.height() * 0.8).toRect());
        showPicture(m_cardImage, background.name);
    }

    auto *content = new Box(this);
    m_content = content;
    QList<std::pair<Label *, int>> labels;  // With the gap above each.
    for (qsizetype index = 0; index < texts->inputMode.size(); ++index) {
        const TextsInput::Display &group = texts->inputMode[index];
        // Gaps belong to the label below them, so the first has none. Within a group the text
        // follows its label at a fixed distance; between groups the plan's own gap applies.
        labels.append({labelFor(group.label, content), index > 0 ? texts->textGap : 0});
        if (group.text)
            labels.append({labelFor(*group.text, content), GeneralTopViewLayout::labelAndTextPadding});
    }
    // A notice stands at the foot of the area: the texts share what is above it.
    QSizeF available = plan.size;
    if (texts->notify)
        available.setHeight(std::max(0.0, available.height() - topNoticeHeight()));
    // The heights depend on the width and the frame on the heights. A first call with a height of
    // 0 breaks the circle, since the stack's width does not depend on its height.
    const QRect probe = stackFrame(texts->position, available, 0, fonts::lineHeight(fonts::bodyM()));
    int height = 0;
    for (const auto &[label, gap] : labels)
        height += gap + (label->text().isEmpty() ? 0 : label->heightForWidth(probe.width()));
    const QRect frame = stackFrame(texts->position, available, height, fonts::lineHeight(fonts::bodyM()));
    content->setGeometry(frame);
    // This repeats the sum made above, so the last label ends at the frame's foot. Labels of 20
    // and 30 with a gap of 4 make a frame of 54 and stand at 0 and 24. An empty label has no
    // height, but its gap counts in both loops.
    int y = 0;
    for (const auto &[label, gap] : labels) {
        const int labelHeight = label->text().isEmpty() ? 0 : label->heightForWidth(frame.width());
        y += gap;
        label->setGeometry(0, y, frame.width(), labelHeight);
        y += labelHeight;
    }
    content->show();

    if (texts->tag) {
        // The tag stands at the picture's corner, outside the stack of texts.
        const int tagWidth = std::min(size.width() / 2, textWidth(texts->tag->text, fonts::body2M()) + 24);
        // The tag is a child of the content so that clear() removes it too, yet it is placed by
        // the area's corner, hence the shift by the frame's origin.
        auto *tag = new Box(palette::Contents::green1, 0, content);
        tag->round(Corner::bottomLeft | Corner::topRight, radius);  // Its top right is the card's own round corner.
        tag->setGeometry(QRect(size.width() - tagWidth, 0, tagWidth, 28).translated(-frame.topLeft()));
        auto *label = new Label(texts->tag->text, fonts::body2M(), palette::Text::primary, tag);
        label->setAlignment(Qt::AlignHCenter);
        label->setGeometry(tag->rect());
        // Qt cuts children at their parent's edge, so the content grows to take in the tag, and
        // its children move back by as much as its origin moved. A frame at (75, 46) with a tag at
        // the top edge becomes a content at (75, 0), and the labels move down by 46 to stay where
        // they were.
        content->setGeometry(content->geometry().united(tag->geometry().translated(frame.topLeft())));
        const QPoint shift = frame.topLeft() - content->pos();
        for (QWidget *child : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->move(child->pos() + shift);
    }
    if (texts->notify) {
        const int badgeHeight = fonts::lineHeight(fonts::body2L()) + 8;
        auto *badge = new Box(palette::Contents::bgRed, static_cast<int>(0.05 * size.width()), this);
        badge->setGeometry(12, size.height() - badgeHeight - 10, size.width() - 24, badgeHeight);
        auto *label = new Label(*texts->notify, fonts::body2L(), palette::Text::error, badge);
        label->setAlignment(Qt::AlignHCenter);
        label->setGeometry(badge->rect().adjusted(8, 0, -8, 0));
        badge->show();
        // The notice is not a child of the content, whose frame may not reach the foot. This
        // connection ties its life to the content's, so the next clear() takes it away as well.
        connect(content, &QObject::destroyed, badge, &QObject::deleteLater);
    }
}

MiddleRowView::MiddleRowView(QWidget *parent)
    : Box(parent),
      m_title(new PaddingLabel(this)),
      m_first(new Label(this)),
      m_second(new Label(this)),
      m_unit(new Label(this)),
      m_middle(new Label(this))
{
    m_title->setBackgroundColor(palette::Contents::green1);
    m_title->setCornerRadius(radius);
    m_second->setMinimumScaleFactor(0.55);
    m_middle->setMinimumScaleFactor(0.55);
}

void MiddleRowView::configure(const MiddleRow &row)
{
    // The width has to be set before this call, because only the height comes from the plan.
    // CardCell::configure() resizes the row first for that reason.
    const RowGeometry geometry = layOut(row);
    resize(width(), geometry.height);
    // A reused row may change between the vertical and the horizontal form, which use different
    // labels; whatever the new form does not set must not linger.
    for (Label *label : {m_title, m_first, m_second, m_unit, m_middle}) {
        label->setText({});
        label->hide();
    }
    // A planned text keeps its place even where the plan left it no room: a row never drops a text without a trace.
    const auto show = [](Label *label, const std::optional<TextInputMode> &mode, const QRect &frame) {
        if (!mode || (frame.isEmpty() && mode->text().isEmpty()))
            return;
        label->setAttributeText(mode);
        label->setGeometry(frame.isEmpty() ? QRect(frame.topLeft(), QSize(0, 0)) : frame);
        label->show();
    };
    if (const auto *input = std::get_if<MiddleVerticalInput>(&row)) {
        show(m_title, input->title, geometry.title);
        show(m_first, input->top, geometry.first);
        show(m_second, input->bottom, geometry.second);
        show(m_unit, input->unit, geometry.unit);
        if (input->unit)
            m_unit->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    } else if (const auto *input = std::get_if<MiddleHorizontalInput>(&row)) {
        show(m_title, input->title, geometry.title);
        show(m_first, input->left, geometry.first);
        TextInputMode right = input->right;
        show(m_second, right, geometry.second);
        // With an empty left text and no middle one, the right text is the row's only value and
        // reads from the left.
        if (!input->middle && input->left.text().isEmpty())
            m_second->setAlignment(Qt::AlignLeft);
        show(m_middle, input->middle, geometry.middle);
    }
}

AnnotationView::AnnotationView(QWidget *parent)
    : Box(parent),
      m_title(new Label("注意事項", fonts::kivraFont(fonts::KivraFont::semibold, 16), palette::Text::primary, this)),
      m_content(new Label({}, NoteLayout::font(), palette::Annotation::content, this))
{
    m_content->setLines(0);
    // The whole view takes the tap, not just the arrow. The handler is looked up at the time of
    // the tap, so it may be set after construction.
    addTapGesture(this, [this](QPoint) {
        if (onClickedAnno)
            onClickedAnno();
    });
}

void AnnotationView::configure(const std::optional<AnnoModel> &note, double cardWidth)
{
    // Without a note this is false, and the lines below that read the note's content depend on
    // that.
    m_isOpen = note && note->isOpen;
    // A note made of the card's rows has the card's title, which may be empty: it still needs a heading.
    m_title->setText(note && !note->title.trimmed().isEmpty() ? note->title : QStringLiteral("注意事項"));
    // The 44 pixels kept free at the right hold the arrow, which paintEvent() draws from 34 pixels
    // before the edge.
    m_title->setGeometry(NoteLayout::textLeft, 0, static_cast<int>(cardWidth) - NoteLayout::textLeft - 44,
                         NoteLayout::closedHeight);
    m_content->setText(m_isOpen ? note->content : QString());
    m_content->setVisible(m_isOpen);
    const int textWidth = NoteLayout::textWidth(cardWidth);
    m_content->setGeometry(NoteLayout::textLeft, NoteLayout::closedHeight + 4, textWidth,
                           m_isOpen ? m_content->heightForWidth(textWidth) : 0);
    setAccessibleName(m_title->text());
    // The arrow is painted by hand from m_isOpen, so a change of state needs a repaint of its own.
    update();
}

void AnnotationView::paintEvent(QPaintEvent *event)
{
    Box::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Image::named("common_annotation").draw(painter, QRect(20, 0, 24, 24));
    const QRect arrow(width() - 34, 0, 24, 24);
    painter.save();
    // The origin moves to the arrow's centre so that the half turn for an open note flips it in
    // place. Restoring afterwards brings back the view's coordinates for the dashed line.
    painter.translate(arrow.center() + QPointF(0.5, 0.5));
    painter.rotate(m_isOpen ? 180 : 0);
    Image::named("arrow_white_down").draw(painter, QRect(-12, -12, 24, 24));
    painter.restore();
    painter.setPen(QPen(palette::Annotation::dashLine, 1, Qt::DashLine));
    // The half pixel centres the 1-pixel pen on a single row; on a whole coordinate, antialiasing
    // would spread it over two.
    painter.drawLine(QPointF(NoteLayout::textLeft, 23.5), QPointF(arrow.right(), 23.5));
}

CardCell::CardCell(QWidget *parent)
    : Box(parent),
      m_card(new Box(palette::white, 0, this)),
      m_top(new CardTopView(m_card)),
      m_middle(new Box(palette::white, 0, m_card)),
      m_annotation(new AnnotationView(m_card))
{
    setCarriesShadows(true);
    m_card->setShadow(shadow);
    // A tap needs both the dependencies and a handler; a cell configured without either ignores
    // it.
    m_annotation->onClickedAnno = [this] {
        if (m_dependencies && m_events.onAnnotation)
            m_events.onAnnotation(*m_dependencies);
    };
}

void CardCell::configure(const DorvelCard &card, qsizetype index, const std::optional<Dependencies> &dependencies,
                         std::shared_ptr<TappedCardButtons> tappedButtons, NetworkEnvironment channel, Events events)
{
    // The members are set before anything is planned, because refreshButtons() and layOutCard()
    // read them and not the arguments.
    m_model = card;
    m_index = index;
    m_dependencies = dependencies;
    m_tapped = std::move(tappedButtons);
    m_events = std::move(events);
    m_areas = cardAreas(card);
    const int width = static_cast<int>(cardWidth(card));

    const TopPlan top = planTop(card, channel);
    m_top->configure(top);
    m_top->setVisible(!std::holds_alternative<HiddenTop>(top.layout));

    const QList<MiddleRow> rows = middleRows(card);
    // Rows are only ever added. After a card with five rows, one with three reuses the first three
    // and hides the other two, which layOutCard() then skips.
    while (m_rows.size() < rows.size())
        m_rows.append(new MiddleRowView(m_middle));
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        m_rows[row]->setVisible(row < rows.size());
        if (row < rows.size()) {
            m_rows[row]->resize(width, 0);
            m_rows[row]->configure(rows[row]);
        }
    }

    const QList<DorvelCLink> links = card.cLinkList.value_or(QList<DorvelCLink>());
    while (m_buttons.size() < links.size()) {
        const qsizetype row = m_buttons.size();
        auto *button = new Button({}, m_card);
        button->setDisabledLook({.title = palette::Contents::disable});
        // The row is captured once, when the button is made. That holds because buttons are never
        // removed or reordered; each keeps its index for every later card.
        button->addTouchUpInside([this, row] { buttonTapped(row); });
        m_buttons.append(button);
        m_lines.append(new Box(palette::Contents::window, 0, m_card));
    }
    for (qsizetype row = 0; row < m_buttons.size(); ++row) {
        m_buttons[row]->setVisible(row < links.size());
        m_lines[row]->setVisible(row < links.size());
    }
    refreshButtons();

    m_annotation->configure(card.annoModel, width);
    m_annotation->setVisible(card.annoModel.has_value());
    // The layout comes last: it asks which parts are hidden and how tall the rows are, and both
    // are settled only by the steps above.
    layOutCard();
}

void CardCell::refreshButtons()
{
    const QList<DorvelCLink> links = m_model.cLinkList.value_or(QList<DorvelCLink>());
    const TappedCardButtons none;
    for (qsizetype row = 0; row < links.size(); ++row) {
        // Without a shared record of taps, an empty one stands in, and the buttons are planned as
        // if none had been tapped.
        const ButtonPlan plan = planButton(links[row], m_model, m_tapped ? *m_tapped : none);
        m_buttons[row]->setTitle(plan.title);
        m_buttons[row]->setAccessibleName(plan.title);
        m_buttons[row]->setEnabled(plan.isEnabled);
    }
}

void CardCell::buttonTapped(qsizetype row)
{
    const QList<DorvelCLink> links = m_model.cLinkList.value_or(QList<DorvelCLink>());
    if (row >= links.size())
        return;
    // The tapped row goes into a copy, so the cell's own dependencies stay as they were given and
    // the next tap starts afresh.
    std::optional<Dependencies> tap = m_dependencies;
    if (tap)
        tap->cardBtnIndexPath = row;
    // The tap is recorded before the buttons are planned again, otherwise they would still show
    // the old state. The event follows last, so its handler meets a card that is already up to
    // date.
    if (isOneTimeCard(m_model) && m_tapped) {
        m_tapped->record(m_model, tap);
        refreshButtons();
    }
    if (tap && m_events.onButton)
        m_events.onButton(*tap);
}

void CardCell::setCastsShadow(bool casts)
{
    m_card->setShadow(casts ? std::optional(shadow) : std::nullopt);
}

void CardCell::resizeEvent(QResizeEvent *event)
{
    Box::resizeEvent(event);
    layOutCard();
}

void CardCell::layOutCard()
{
    const int width = static_cast<int>(cardWidth(m_model));
    // isHidden() asks for the view's own flag. isVisible() would be false as long as the cell
    // itself is not on screen, and the top area would be laid out with no height.
    const int top = !m_top->isHidden() ? static_cast<int>(m_areas.top) : 0;
    // Rounded up, so that a fraction of a pixel does not cut the last row.
    const int middle = static_cast<int>(std::ceil(m_areas.middle));
    const int bottom = static_cast<int>(m_areas.bottom);
    const int note = m_model.annoModel ? NoteLayout::areaHeight(*m_model.annoModel, width) : 0;
    // Each card is as tall as it needs, its note inside it: a short one padded to a tall one's height would end in
    // an empty band.
    m_cardHeight = std::max(top + middle + bottom + note, 50);

    m_card->setGeometry(0, 0, width, m_cardHeight);
    // The card and its parts are rounded separately because children are not clipped to the card's
    // corners; an area with a height of 0 is passed as absent.
    const CornerPlan corners = planCorners({double(top), double(middle), double(bottom)});
    m_card->round(corners.card, radius);
    m_top->setGeometry(0, 0, width, top);
    m_top->roundWithArtwork(corners.top, radius);
    m_middle->setGeometry(0, top, width, middle);
    m_middle->round(corners.middle, radius);
    int y = GeneralCellLayout::middleTableViewPadding.top();
    for (MiddleRowView *row : std::as_const(m_rows)) {
        if (row->isHidden())
            continue;
        row->setGeometry(0, y, width, row->height());
        y += row->height();
    }
    y = top + middle;
    const QList<DorvelCLink> links = m_model.cLinkList.value_or(QList<DorvelCLink>());
    // The links share the bottom area evenly, each slot holding its dividing line and then the
    // button. An area of 100 with two links gives slots of 50. The test for no links also prevents
    // a division by zero.
    const int rowHeight = links.isEmpty() ? 0 : bottom / static_cast<int>(links.size());
    for (qsizetype row = 0; row < links.size(); ++row) {
        m_lines[row]->setGeometry(0, y, width, SimpleButtonCellLayout::lineHeight);
        m_buttons[row]->setGeometry(0, y + SimpleButtonCellLayout::lineHeight, width,
                                    rowHeight - SimpleButtonCellLayout::lineHeight);
        y += rowHeight;
    }
    // Only the last link can touch the card's lower edge, and not even that one when a note
    // follows below it.
    if (!links.isEmpty())
        m_buttons.at(links.size() - 1)->round(note ? Corners{} : corners.bottom, radius);
    // y has passed every link by now, so the note begins right below the last one, or below the
    // rows when there are none.
    m_annotation->setGeometry(0, y, width, note);
}

}  // namespace kivra
