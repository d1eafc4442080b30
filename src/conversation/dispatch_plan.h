#pragma once

#include "content/dorvel_content.h"
#include "conversation/form_kind.h"
#include "services/generic_content.h"

#include <kivra/analytics.h>

#include <QDateTime>

#include <variant>

namespace kivra {

/// Where a picture comes from.
struct PictureSource {
    enum class Type { photo, gif, url, gifUrl };
    Type type = Type::photo;
    QString address;  ///< An image name for photo and gif, an address for url and gifUrl.

    bool operator==(const PictureSource &) const = default;
};

/// The picture of a record's address: a name of the catalogue or an address, animated when it ends in "gif".
PictureSource pictureSource(const QString &imageUrl, bool isOutUrl);

/// One row of the transcript.
struct RowPlan {
    enum class Kind {
        text,            ///< `text`
        web,             ///< HTML measured before: `record.htmlString` at its saved size.
        htmlToMeasure,   ///< HTML shown as dots until it has been measured.
        annotation,      ///< A note, shown as dots until its text has been measured.
        exAnnotation,    ///< The same, for a note of the third kind.
        cards,           ///< A strip of `record.cards`.
        photo,           ///< `picture`
        countdown,       ///< The first of `record.countdownCards`.
        annotationTwo,   ///< A closed note with its title alone.
        faqReplyOption,  ///< `record.faqReplyOption`
        qrMenu,          ///< A menu of `record.linkList` inside the transcript.
    };

    Kind kind = Kind::text;
    DorvelContent record;
    int position = 0;  ///< Of the record in its envelope.
    QString text;
    PictureSource picture;
    bool fromUser = false;
    bool isShowTime = false;
    bool isShowHead = false;
};

namespace effect {
struct ShowMenu {
    QList<DorvelLinkList> links;  ///< Above the input bar.
};
struct OpenForm {
    FormKind form;
    DorvelContent record;
};
/// A notice's page, or the pages of a board's notices, to measure before its form opens.
struct ConfigNotice {
    DorvelContent record;
    FormKind form;
    FormOpening opening = FormOpening::afterMeasuring;
};
struct LocationCheck {
    DorvelContent record;
};
struct WebLogin {};
struct ShowLoadingPage {};
struct CloseLoadingPage {};
struct NickName {
    DorvelContent record;
    bool isKeyin = false;
};
struct BottomPop {
    DorvelContent record;
};
struct PrizePage {
    DorvelContent record;
};
struct ProfileAnnounce {
    QString content;
    qint64 closeTime = 0;  ///< Seconds.
};
/// `goToPXW` of the host's facade.
struct HostCall {
    QStringList arguments;  ///< Six texts.
};
struct TrackState {
    QString name;
    Analytics::Data data;
};
struct Console {
    QString text;
};
}  // namespace effect

using DispatchEffect = std::variant<RowPlan, effect::ShowMenu, effect::OpenForm, effect::ConfigNotice,
                                    effect::LocationCheck, effect::WebLogin, effect::ShowLoadingPage,
                                    effect::CloseLoadingPage, effect::NickName, effect::BottomPop, effect::PrizePage,
                                    effect::ProfileAnnounce, effect::HostCall, effect::TrackState, effect::Console>;

/// What one envelope makes the chat do, in order.
struct DispatchPlan {
    QList<DispatchEffect> effects;
    QDateTime sentDate;       ///< Of every row.
    bool isFromKivra = true;  ///< Who answers from now on: the assistant, or a live agent.
    int rowCount = 0;
    bool scrollsLater = false;  ///< Brings the first new row into view 1.5 s later.

    QList<RowPlan> rows() const;
};

/// Decides what an envelope shows and does. `isLive` tells a fresh reply from one shown again from the history:
/// only a fresh one reports to analytics and scrolls.
DispatchPlan planDispatch(const GenericContent &envelope, bool isFromKivra, bool isLive, const QDateTime &now);

/// The text of an HTML fragment, for analytics: line breaks kept, tags dropped.
QString analyticsText(const QString &html);

}  // namespace kivra
