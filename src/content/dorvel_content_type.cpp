/*
 * Turns a flat message record into the one kind that it shows. contentOfType() switches on the
 * type code and either builds the kind directly or hands the record to a helper, which returns
 * nothing when the member it depends on is empty. Kinds built directly are made even from a sparse
 * record, with empty values, false or a fixed wording in place of what is absent.
 */
#include "content/dorvel_content_type.h"

#include "content/content_code.h"
#include "content/line_breaks.h"

namespace kivra {

namespace {

using Type = DorvelContentType;

// Used only when the record names no time at all.
constexpr qint64 defaultCloseTime = 5;

// Makes absent and empty look alike, so the helpers below can test for both with one isEmpty().
// The result is a value of its own and does not refer into the record.
template <class T>
T orEmpty(const std::optional<T> &value)
{
    return value.value_or(T());
}

std::optional<Type> cardsOf(const DorvelContent &record)
{
    // A separate list, because the loop below may alter the cards while the record is const and
    // keeps them as they came.
    QList<DorvelCard> cards = orEmpty(record.cards);
    if (cards.isEmpty())
        return std::nullopt;
    // Plain `cards` share this helper but skip the check, so their cards go out unaltered.
    if (record.type == ContentCode::annotatedCards) {
        for (DorvelCard &card : cards)
            card.checkAnnoModel();
    }
    return Type{Type::Cards{record.cType.value_or("cType empty"), cards}};
}

std::optional<Type> linksOf(const DorvelContent &record)
{
    if (orEmpty(record.linkList).isEmpty())
        return std::nullopt;
    // An absent list has already returned above as an empty one, so there is a value to
    // dereference here.
    return Type{Type::LinkList{record.lType.value_or("lType empty"), *record.linkList}};
}

std::optional<Type> countdownOf(const DorvelContent &record)
{
    if (orEmpty(record.countdownCards).isEmpty())
        return std::nullopt;
    // The check above leaves only a list with at least one card, which is what CountdownCards
    // promises its reader.
    return Type{Type::CountdownCards{*record.countdownCards}};
}

/// A record without a known code may still be a note.
std::optional<Type> fallbackOf(const DorvelContent &record)
{
    if (orEmpty(record.annoType).isEmpty())
        return std::nullopt;
    // `annoType` decides that there is a note, but only `annoTitle` fills it; without a title the
    // note is still made, with an empty one.
    return Type{Type::AnnotationTwo{withLineFeeds(orEmpty(record.annoTitle))}};
}

}  // namespace

std::optional<DorvelContentType> DorvelContent::contentOfType() const
{
    // Codes are compared as plain integers, so an unexpected number from the server ends in the
    // default case instead of failing.
    switch (type.value_or(0)) {
    case ContentCode::text:
        return Type{Type::Text{text.value_or("text empty")}};
    case ContentCode::cards:
    case ContentCode::annotatedCards:
        return cardsOf(*this);
    case ContentCode::linkList:
        return linksOf(*this);
    case ContentCode::picture:
    case ContentCode::otherPicture:
        return Type{Type::Picture{orEmpty(imageUrl), isOutUrl.value_or(false)}};
    case ContentCode::dataList:
        // Made without looking at the rows, so the reader has to cope with a record that has none.
        return Type{Type::DataList{}};
    case ContentCode::dateCards:
        return Type{Type::DateCards{}};
    case ContentCode::countdownCards:
        return countdownOf(*this);
    case ContentCode::annotation:
        return Type{Type::Annotation{orEmpty(annoTitle), orEmpty(annoText), useHtml.value_or(false)}};
    case ContentCode::floatingStyle:
        return Type{Type::FloatingStyle{orEmpty(widget)}};
    case ContentCode::annotationTwo:
        return Type{Type::AnnotationTwo{orEmpty(annoText)}};
    case ContentCode::creditBill:
        return Type{Type::CreditBill{*this}};
    case ContentCode::annotationThree:
        return Type{Type::AnnotationThree{orEmpty(annoTitle), orEmpty(annoText)}};
    case ContentCode::qrMessage:
        return Type{Type::QrMessage{orEmpty(linkList)}};
    case ContentCode::faqReplyOption:
        // The option type is fixed to showText on this path; the record goes along for the model
        // to read.
        return Type{Type::FaqReplyOption{{{FaqReplyOptionType::showText}, *this}}};
    case ContentCode::goToPXW:
        return Type{Type::GoToPXW{orEmpty(txType)}};
    case ContentCode::doInitNotify:
        return Type{Type::DoInitNotify{orEmpty(content), closeTime.value_or(defaultCloseTime)}};
    default:
        return fallbackOf(*this);
    }
}

}  // namespace kivra
