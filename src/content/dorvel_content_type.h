/*
 * Gives the reader of a message one variant that holds a single kind at a time, in place of the
 * flat record's many optional members. DorvelContent::contentOfType() fills it; a reader then asks
 * with is() or fetches the kind's data with as(), both of which look at the same payload. Equality
 * compares kinds only, so it cannot show that a message's content has changed.
 */
#pragma once

#include "content/boxed.h"
#include "content/dorvel_content.h"
#include "content/faq_reply_option_model.h"

#include <variant>

namespace kivra {

/// A kind of message, with just what that kind needs.
struct DorvelContentType {
    struct Text {
        QString message;
    };
    struct Cards {
        QString cType;
        QList<DorvelCard> cards;  ///< Never empty.
    };
    struct LinkList {
        QString lType;
        QList<DorvelLinkList> linkList;  ///< Never empty.
    };
    struct Picture {
        QString imageUrl;
        bool isOutUrl = false;
    };
    struct CountdownCards {
        QList<DorvelCountdownCard> countdownCards;  ///< Never empty.
    };
    struct Annotation {
        QString title;
        QString text;
        bool useHtml = false;
    };
    struct AnnotationTwo {
        QString title;
    };
    struct AnnotationThree {
        QString title;
        QString text;
    };
    struct FaqReplyOption {
        FaqReplyOptionModel model;
    };
    struct FloatingStyle {
        QString widget;
    };
    struct CreditBill {
        // The whole record, since the bill's figures are spread over many of its members.
        Boxed<DorvelContent> content;
    };
    struct QrMessage {
        QList<DorvelLinkList> linkList;
    };
    struct GoToPXW {
        QString txText;
    };
    struct DoInitNotify {
        QString content;
        qint64 closeTime = 0;  ///< In seconds.
    };
    // This and DateCards carry nothing, so holding one does not tell whether the record has any
    // rows or dates.
    struct DataList {};
    struct DateCards {};

    // Equality goes by position in this list: Text is 0, Cards 1, LinkList 2. A default-built
    // object holds the first, a Text with an empty message. A new kind needs an entry here and a
    // case in contentOfType().
    std::variant<Text, Cards, LinkList, Picture, CountdownCards, Annotation, AnnotationTwo, AnnotationThree,
                 FaqReplyOption, FloatingStyle, CreditBill, QrMessage, GoToPXW, DoInitNotify, DataList, DateCards>
        payload;

    template <class Kind>
    bool is() const
    {
        // Kind has to be one of the alternatives above, or this does not compile.
        return std::holds_alternative<Kind>(payload);
    }

    /// Null when this is another kind.
    template <class Kind>
    const Kind *as() const
    {
        // The pointer leads into this object: it is invalid once the object is gone or its payload
        // is given another kind.
        return std::get_if<Kind>(&payload);
    }

    /// Compares the kinds alone, not what they carry.
    bool operator==(const DorvelContentType &other) const { return payload.index() == other.payload.index(); }
};

}  // namespace kivra
