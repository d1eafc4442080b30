/// The rows of the transcript: who said what, and of what kind it is.
#pragma once

#include "content/anno_model.h"
#include "content/boxed.h"
#include "content/faq_reply_option_model.h"
#include "content/mock_web_info.h"
#include "content/notices_input.h"

#include <QDateTime>
#include <QPointer>
#include <QSet>
#include <QSizeF>

#include <any>
#include <memory>
#include <variant>

namespace kivra {

/// Who wrote a row. The role is in `displayName`; `senderId` is new on every sender and means nothing.
struct MockUser {
    QString senderId;
    QString displayName;
    QString photoName;  ///< An image of the catalogue.

    static constexpr auto customerName = "new_user";
    static constexpr auto assistantName = "new_system";
    static constexpr auto agentName = "agent";

    static MockUser customer();
    static MockUser assistant();
    static MockUser agent();

    /// The customer's own rows are drawn on the trailing side, without an avatar.
    bool isCustomer() const { return displayName == customerName; }

    bool operator==(const MockUser &) const = default;
};

struct MockMessageSettings {
    bool isShowTime = false;  ///< The row keeps room for the time below it.
    bool isShowHead = false;  ///< The avatar shows the sender's picture.

    bool operator==(const MockMessageSettings &) const = default;
};

/// Where a picture comes from.
struct ImageType {
    enum Source { gif, photo, url, gifUrl };

    Source source = photo;
    QString value;  ///< A name of the catalogue for `gif` and `photo`, an address otherwise.

    bool operator==(const ImageType &) const = default;
};

struct MediaItem {
    ImageType imageType;
    ImageType placeholderImageType;
    QSizeF size{0, 0};  ///< In points, before it is fitted to the transcript.

    bool operator==(const MediaItem &) const = default;
};

/// A position on the earth; no row of this kind is ever built.
struct LocationItem {
    double latitude = 0;
    double longitude = 0;
    QSizeF size{0, 0};
};

/// A view that the chat screen built for a row. The row owns it: when the last copy of the row goes, so does the view,
/// unless something else has deleted it first.
class HostedView {
public:
    explicit HostedView(QObject *view) : m_view(view) {}
    ~HostedView();
    Q_DISABLE_COPY_MOVE(HostedView)

    /// A widget, or null once it is gone.
    QObject *view() const { return m_view; }

private:
    QPointer<QObject> m_view;
};

/// What a web row's page has done by itself, without the customer's tap. The copies of the row share it, so that a
/// page loaded again, when its row comes back into sight, may do nothing more.
struct PageActions {
    bool isHistory = false;   ///< Shown again from the saved history: it acts only when tapped.
    QSet<QString> handlers;   ///< The handlers that it has called untapped, once each.
    bool isToldOnce = false;  ///< The console has said that it was not heard.
};
/// The kinds of row, each with what it carries. Two kinds are equal when they are the same kind, whatever they carry.
namespace kinds {
struct Text {
    QString text;
};
struct AttributedText {
    QString text;
};
struct Photo {
    MediaItem item;
};
struct Location {
    LocationItem item;
};
struct Emoji {
    QString text;
};
struct Custom {
    std::any payload;  ///< Empty, or what the chat screen's own rows need.
};
struct Web {
    MockWebInfo item;
    std::shared_ptr<PageActions> actions = std::make_shared<PageActions>();
};
struct View {
    std::shared_ptr<HostedView> view;
    bool isMenu = false;  ///< A menu of links: it takes taps and casts no shadow.
};
struct Annotation {
    AnnoModel model;
};
struct AnnotationTwo {
    AnnoModel model;
};
/// A notice that opens in the form sheet.
struct AnnotationThree {
    Boxed<NoticesInput> notice;  ///< On the heap: every row is as large as the largest kind.
    AnnoModel model;
    QDateTime date;
    MockMessageSettings setting;
    qint64 optionIndex = 0;
    bool isHistory = false;
};
struct FaqReplyOption {
    FaqReplyOptionModel model;
};
struct TypingIndicator {};
}  // namespace kinds

class MessageKind {
public:
    using Value = std::variant<kinds::Text, kinds::AttributedText, kinds::Photo, kinds::Location, kinds::Emoji,
                               kinds::Custom, kinds::Web, kinds::View, kinds::Annotation, kinds::AnnotationTwo,
                               kinds::AnnotationThree, kinds::FaqReplyOption, kinds::TypingIndicator>;

    template <class Kind>
    MessageKind(Kind kind) : m_value(std::move(kind))
    {}

    static MessageKind text(const QString &text) { return kinds::Text{text}; }

    const Value &value() const { return m_value; }

    /// What the row carries, if it is of that kind.
    template <class Kind>
    const Kind *as() const
    {
        return std::get_if<Kind>(&m_value);
    }

    template <class Kind>
    bool is() const
    {
        return std::holds_alternative<Kind>(m_value);
    }

    bool operator==(const MessageKind &other) const { return m_value.index() == other.m_value.index(); }

private:
    Value m_value;
};

/// One row of the transcript. Despite its name it is the live model, not test data.
struct MockMessage {
    QString messageId;
    QDateTime sentDate;
    MessageKind kind = kinds::Text{};
    MockUser user;
    MockMessageSettings settings;

    static MockMessage annotationThree(kinds::AnnotationThree notice, const MockUser &user, const QString &messageId,
                                       const QDateTime &date, const MockMessageSettings &settings);

    const MockUser &sender() const { return user; }
    bool isFromUser() const { return user.isCustomer(); }
};

}  // namespace kivra
