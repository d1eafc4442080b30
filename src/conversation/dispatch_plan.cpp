#include "conversation/dispatch_plan.h"

#include "content/dorvel_content_type.h"
#include "content/line_breaks.h"
#include "services/transfer/get_msg.h"

namespace kivra {

namespace {

using Kind = RowPlan::Kind;

/// The kinds that show as an ordinary bubble or card, and so take part in who shows the avatar and the time.
bool isDisplayable(const DorvelContentType &type)
{
    using T = DorvelContentType;
    return type.is<T::Text>() || type.is<T::Cards>() || type.is<T::Picture>() || type.is<T::CountdownCards>() ||
           type.is<T::Annotation>() || type.is<T::AnnotationTwo>() || type.is<T::AnnotationThree>() ||
           type.is<T::FaqReplyOption>() || type.is<T::QrMessage>();
}

/// What a widget that opens no form makes the chat do. Known but unhandled widgets show as such.
std::optional<DispatchEffect> commandOf(const QString &command, const DorvelContent &record)
{
    if (command == "doLocateCheck")
        return effect::LocationCheck{record};
    if (command == "doLoading")
        return effect::ShowLoadingPage{};
    if (command == "doCloseLoading")
        return effect::CloseLoadingPage{};
    if (command == "doKeyinNickname" || command == "doUpdateNickname")
        return effect::NickName{record, command == "doKeyinNickname"};
    if (command == "doCipNotify")
        return effect::BottomPop{record};
    if (command == "doPrizeDraw")
        return effect::PrizePage{record};
    return std::nullopt;
}

class Planner {
public:
    Planner(const GenericContent &envelope, bool isLive, DispatchPlan &plan) : m_isLive(isLive), m_plan(plan)
    {
        for (const DorvelContent &record : envelope.genericContent) {
            if (const std::optional<DorvelContentType> type = record.contentOfType(); type && isDisplayable(*type))
                m_displayable.append({*type, record.identifierKey.value});
        }
    }

    void dispatch(const DorvelContent &record, int position)
    {
        const std::optional<DorvelContentType> type = record.contentOfType();
        if (!type)
            return;
        using T = DorvelContentType;
        const auto row = [&](Kind kind) {
            RowPlan plan{.kind = kind, .record = record, .position = position};
            plan.isShowTime = record.isShowTime.value_or(isEdge(*type, record, m_displayable.size() - 1));
            plan.isShowHead = isEdge(*type, record, 0);
            return plan;
        };

        if (const auto *text = type->as<T::Text>()) {
            if (record.AT == true && m_isLive)
                trackStartDialog(text->message);
            RowPlan plan = row(Kind::text);
            plan.text = text->message;
            if (record.useHtml == true)
                plan.kind =
                    record.htmlHeight && record.htmlWidth && record.htmlString ? Kind::web : Kind::htmlToMeasure;
            add(plan);
        } else if (const auto *cards = type->as<T::Cards>()) {
            for (const DorvelCard &card : cards->cards) {
                if (card.cName == "AT" && m_isLive)
                    trackEndCard(card);
            }
            add(row(Kind::cards));
        } else if (const auto *links = type->as<T::LinkList>()) {
            m_plan.effects.append(effect::ShowMenu{links->linkList});
        } else if (const auto *picture = type->as<T::Picture>()) {
            RowPlan plan = row(Kind::photo);
            plan.picture = pictureSource(picture->imageUrl, picture->isOutUrl);
            add(plan);
        } else if (type->is<T::CountdownCards>()) {
            add(row(Kind::countdown));
        } else if (const auto *note = type->as<T::Annotation>()) {
            RowPlan plan = row(Kind::annotation);
            plan.text = note->text;
            add(plan);
        } else if (const auto *note = type->as<T::AnnotationTwo>()) {
            RowPlan plan = row(Kind::annotationTwo);
            plan.text = note->title;
            plan.isShowHead = false;
            add(plan);
        } else if (const auto *note = type->as<T::AnnotationThree>()) {
            RowPlan plan = row(Kind::exAnnotation);
            plan.text = note->text;
            add(plan);
        } else if (type->is<T::FaqReplyOption>()) {
            RowPlan plan = row(Kind::faqReplyOption);
            plan.isShowHead = false;
            add(plan);
        } else if (const auto *widget = type->as<T::FloatingStyle>()) {
            dispatchWidget(record, widget->widget);
        } else if (type->is<T::CreditBill>()) {
            if (const FormKindRow *form = formKindOf(FormOpener::creditBill))
                m_plan.effects.append(effect::OpenForm{form->kind, record});
        } else if (type->is<T::QrMessage>()) {
            add(row(Kind::qrMenu));
        } else if (const auto *command = type->as<T::GoToPXW>()) {
            dispatchHostCommand(command->txText);
        } else if (const auto *notice = type->as<T::DoInitNotify>()) {
            m_plan.effects.append(effect::Console{"showPersonalProfileAnnounce"});
            m_plan.effects.append(effect::ProfileAnnounce{notice->content, notice->closeTime});
        } else {  // A data list or date cards, which the chat does not show.
            add(fallback(record, QString("type%1還沒處理喔").arg(record.type.value_or(0)), false));
        }
    }

private:
    /// Whether the record is the first (index 0) or the last of the displayable ones.
    bool isEdge(const DorvelContentType &type, const DorvelContent &record, qsizetype index) const
    {
        if (m_displayable.isEmpty())
            return false;
        const auto &[edgeType, identifier] = m_displayable.at(index);
        return edgeType == type && identifier == record.identifierKey.value;
    }

    void add(const RowPlan &row)
    {
        ++m_plan.rowCount;
        m_plan.effects.append(row);
    }

    RowPlan fallback(const DorvelContent &record, const QString &text, bool isShowHead) const
    {
        return {.kind = Kind::text,
                .record = record,
                .text = text,
                .isShowTime = record.isShowTime.value_or(false),
                .isShowHead = isShowHead};
    }

    void dispatchWidget(const DorvelContent &record, const QString &command)
    {
        if (command.contains("doSecLogin")) {
            m_plan.effects.append(effect::WebLogin{});
            return;
        }
        if (const FormKindRow *form = formKindOf(command)) {
            if (form->opening != FormOpening::atOnce)
                m_plan.effects.append(effect::ConfigNotice{record, form->kind, form->opening});
            else
                m_plan.effects.append(effect::OpenForm{form->kind, record});
            return;
        }
        if (std::optional<DispatchEffect> step = commandOf(command, record)) {
            m_plan.effects.append(std::move(*step));
            return;
        }
        // The welcome notice comes as a record of its own; as a widget it is known, and shown as not handled.
        add(fallback(record, "widget: " + command + ", 還沒處理喔", command == "doInitNotify"));
    }

    void dispatchHostCommand(const QString &command)
    {
        static const QStringList reloads{"reloadTWBalance", "reloadFXBalance", "reloadCardLimit", "reloadCardPayment"};
        if (const qsizetype flag = reloads.indexOf(command); flag >= 0) {
            QStringList arguments(6);
            arguments[flag + 1] = "1";
            m_plan.effects.append(effect::HostCall{arguments});
        }
        m_plan.effects.append(effect::Console{command});
    }

    void trackStartDialog(const QString &message)
    {
        const QString name = "app.pxw.kv.banner.start.dialog";
        m_plan.effects.append(effect::TrackState{name, {{name, "1"}, {"app.pxw.kv.process", analyticsText(message)}}});
    }

    void trackEndCard(const DorvelCard &card)
    {
        const QString name = "app.pxw.kv.banner.endcard.dialog";
        QString label;
        if (card.cTexts && !card.cTexts->isEmpty())
            label = card.cTexts->first().cLabel.value_or(QString());
        m_plan.effects.append(effect::TrackState{name, {{name, "1"}, {"app.pxw.kv.process", label}}});
    }

    bool m_isLive;
    DispatchPlan &m_plan;
    QList<std::pair<DorvelContentType, QString>> m_displayable;
};

}  // namespace

PictureSource pictureSource(const QString &imageUrl, bool isOutUrl)
{
    using Type = PictureSource::Type;
    QString address = imageUrl;
    address.remove(' ');
    const QStringList parts = address.split('.', Qt::SkipEmptyParts);
    const bool isGif = !parts.isEmpty() && parts.last().contains("gif");
    if (isGif)
        return {isOutUrl ? Type::gifUrl : Type::gif, address};
    return {isOutUrl ? Type::url : Type::photo, address};
}

QList<RowPlan> DispatchPlan::rows() const
{
    QList<RowPlan> found;
    for (const DispatchEffect &step : effects) {
        if (const auto *row = std::get_if<RowPlan>(&step))
            found << *row;
    }
    return found;
}

DispatchPlan planDispatch(const GenericContent &envelope, bool isFromKivra, bool isLive, const QDateTime &now)
{
    DispatchPlan plan;
    plan.sentDate = QDateTime::fromString(envelope.genericShowTime, TransferGetMsg::showTimeFormat);
    if (!plan.sentDate.isValid())
        plan.sentDate = now;

    if (envelope.genericRole.contains("user")) {
        plan.isFromKivra = isFromKivra;
        for (const DorvelContent &record : envelope.genericContent) {
            ++plan.rowCount;
            plan.effects.append(RowPlan{.kind = RowPlan::Kind::text,
                                        .record = record,
                                        .text = record.text.value_or(QString()),
                                        .fromUser = true,
                                        .isShowTime = true,
                                        .isShowHead = true});
        }
        return plan;
    }

    plan.isFromKivra = !envelope.genericRole.contains("agent");
    Planner planner(envelope, isLive, plan);
    for (qsizetype position = 0; position < envelope.genericContent.size(); ++position)
        planner.dispatch(envelope.genericContent.at(position), static_cast<int>(position));
    plan.scrollsLater = isLive;
    return plan;
}

QString analyticsText(const QString &html)
{
    return withoutTags(html);
}

}  // namespace kivra
