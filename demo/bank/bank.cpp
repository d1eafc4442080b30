/*
 * Plays the server side of a bank's chat. handle records each request, may refuse it or pick a
 * fault for it, has answer route it by path, and then bends the reply to the fault. Chat messages
 * wait in one queue: getMsg shows the first, and checkGetMsg takes it off once it is acknowledged
 * often enough. One mutex guards the changing state, and methods whose names end in Locked expect
 * their caller to hold it. Held requests sleep until tick, releaseHeld or stop lets them go.
 */
#include "bank/bank.h"

#include "bank/multipart.h"
#include "bank/picture.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUuid>

#include <algorithm>

namespace kivra::bank {

namespace {

using namespace std::chrono_literals;

/// Longer than any client waits; the transport cuts it short when the bank stops.
constexpr std::chrono::milliseconds neverAnswered = 24h;

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

BankReply json(const QJsonObject &object)
{
    return {.body = compact(object)};
}

BankReply reply(qint64 code, const QString &msg)
{
    return json({{"code", code}, {"msg", msg}});
}

// The hour has no leading zero: five past nine in the morning reads 9:05:00, not 09:05:00.
QString stamp(const QDateTime &time)
{
    return time.toString("yyyy-MM-dd H:mm:ss");
}

/// Whether the envelope asks for the survey that ends a conversation.
bool asksForSurvey(const QJsonObject &envelope)
{
    const QJsonArray items = envelope.value("content").toArray();
    return std::ranges::any_of(
        items, [](const QJsonValue &item) { return item.toObject().value("widget").toString() == "doSurvey"; });
}

QString randomLetters(int count)
{
    QString text;
    for (int index = 0; index < count; ++index)
        text += QChar('A' + QRandomGenerator::global()->bounded(26));
    return text;
}

QString randomHex(int count)
{
    QString text;
    for (int index = 0; index < count; ++index)
        text += QString::number(QRandomGenerator::global()->bounded(16), 16);
    return text;
}

// A body that is not a JSON object gives an empty one, so callers see missing values rather than
// an error.
QJsonObject bodyObject(const BankRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

QString bodyText(const QJsonObject &body, const char *key)
{
    return body.value(QLatin1String(key)).toString();
}

QJsonObject link(const QString &text, const QString &intent)
{
    return {{"lAction", 2}, {"lText", text}, {"lAlt", text}, {"lParameter", QJsonObject{{"intent", intent}}}};
}

// Titles with their order. initSession sends both as they are, while autoComplete makes intents
// such as autoComplete1 of the order.
const QList<std::pair<QString, QString>> suggestions{
    {"查詢餘額", "1"}, {"外幣匯率", "2"}, {"信用卡帳單", "3"}, {"轉帳", "4"}, {"常見問題", "5"}, {"分行據點", "6"},
};

/// Branches by bank code: code and name.
const QMap<QString, QList<std::pair<QString, QString>>> branchesByBank{
    {Ledger::ownBankCode,
     {{"0101", "0101 信義分行"}, {"0112", "0112 世貿分行"}, {"0123", "0123 敦南分行"}, {"0134", "0134 板橋分行"}}},
    {"004", {{"0037", "0037 營業部"}, {"0059", "0059 公庫部"}, {"0071", "0071 館前分行"}, {"0082", "0082 信義分行"}}},
    {"012", {{"0018", "0018 台北分行"}, {"0029", "0029 松山分行"}, {"0030", "0030 中山分行"}}},
    {"822", {{"0011", "0011 敦南分行"}, {"0022", "0022 城東分行"}, {"0033", "0033 南京東路分行"}}},
};

const QMap<QString, QString> documents{
    {"TRUST01", "<h3>信託開戶約定事項</h3><p>一、本人茲向貴行申請開立信託帳戶，並同意遵守貴行信託業務之相關約定。</p>"
                "<p>二、信託財產之運用、管理及處分，依信託契約之約定辦理。</p>"},
    {"TRUST02", "<h3>個人資料蒐集告知事項</h3><p>貴行依個人資料保護法蒐集、處理及利用本人之個人資料，"
                "僅限於信託業務之必要範圍內。</p>"},
    {"RISK01", "<h3>風險預告書</h3><p>信託財產之投資運用可能產生損失，最大損失可能為全部信託本金。</p>"},
};

}  // namespace

Bank::Bank() : Bank(Options{}) {}

// The dialogue is built from m_options, so m_options must be declared before it in the class:
// members are initialised in order of declaration, not in the order of this list. The app
// channel's path is drawn anew for each bank.
Bank::Bank(Options options)
    : m_options(std::move(options)),
      m_dialogue(m_options.replies, m_options.clock),
      m_appChannelPath(randomHex(20) + '.' + randomHex(12) + "/api/")
{}

// The fixed paths that answer knows; a path added there belongs here too. The app channel's path
// is not among them, because it differs from bank to bank.
QStringList Bank::paths()
{
    return {"/flow/initSession",
            "/flow/app/sendMsg",
            "/flow/getMsg",
            "/flow/checkGetMsg",
            "/flow/sendRank",
            "/flow/sysLog/saveSysLog",
            "/flow/DorvelBank/sendPreEmailOTP",
            "/flow/DorvelBank/sendEmailVerifyCode",
            "/flow/DorvelBank/showBankBranchCode",
            "/flow/DorvelBank/getDocumentFile",
            "/flow/creditLimitUploadDatas",
            "/flow/allAutocomplete/getAllAutoComplete",
            "/web/secApp/login",
            "/web/getMsg",
            "/web/checkGetMsg",
            "/web/sendMsg",
            "/web/secLogin/loginForWeb",
            "/flow/secLogin/loginForWeb",
            "/static/branch.png",
            "/static/apply.html",
            "/static/apply/sent"};
}

void Bank::refuseHeadersLongerThan(qsizetype bytes)
{
    const std::scoped_lock lock(m_mutex);
    m_longestHeader = bytes;
}

void Bank::setNewCookies(int count, qsizetype size)
{
    const std::scoped_lock lock(m_mutex);
    m_newCookies = count;
    m_newCookieSize = size;
}

// The running number is never reused, so each cookie is new to the client and adds to those it
// already has. The size covers name and value without the equals sign: at size 10, the first
// cookie is c1 with eight x as its value.
QList<std::pair<QByteArray, QByteArray>> Bank::newCookiesLocked()
{
    QList<std::pair<QByteArray, QByteArray>> cookies;
    for (int index = 0; index < m_newCookies; ++index) {
        const QByteArray name = "c" + QByteArray::number(++m_cookiesSet);
        cookies.append({"Set-Cookie", name + '=' + QByteArray(m_newCookieSize - name.size(), 'x') + "; Path=/"});
    }
    return cookies;
}

void Bank::setOwnAddress(const QString &address)
{
    const std::scoped_lock lock(m_mutex);
    m_ownAddress = address;
}

BankReply Bank::handle(const BankRequest &request)
{
    std::optional<Fault> fault;
    std::optional<Hold> hold;
    QList<std::pair<QByteArray, QByteArray>> cookies;
    {
        const std::scoped_lock lock(m_mutex);
        // Recorded before any refusal or fault, so received also shows requests that got no proper
        // answer.
        m_received.append(request);
        // The 2 stands for the colon and space between name and value: a name of 6 and a value of
        // 10 bytes count as 18. One header over the limit refuses the whole request, before it
        // uses up a cookie or a fault.
        if (std::ranges::any_of(request.headers, [this](const auto &header) {
                return header.first.size() + 2 + header.second.size() > m_longestHeader;
            }))
            return {.status = 431, .body = {}, .contentType = "text/plain"};
        cookies = newCookiesLocked();
        // A reference into the map, so that takeFirst below really uses the fault up.
        QList<Fault> &faults = m_faults[QString::fromUtf8(request.path)];
        // Faults queued by failNext come first, one per request in the order they were added. The
        // weather is asked only when none is left for this path.
        if (!faults.isEmpty())
            fault = faults.takeFirst();
        else if (m_weather && m_weather->paths.contains(QString::fromUtf8(request.path)))
            fault = drawFaultLocked();
        // Counted from the moment the request is seen, so that a tick which follows it always counts.
        if (fault && fault->heldTicks > 0)
            hold = holdLocked(fault->heldTicks);
    }
    // Runs without the lock, since the methods behind answer take it themselves. It also runs
    // before any hold, so the request has its effect at once and only its reply is late: a held
    // getMsg shows the queue as it was on arrival.
    BankReply answered = answer(request);
    answered.headers += cookies;
    if (!fault)
        return answered;
    if (hold)
        wait(*hold);
    // A dropped request outranks its own delay. Its reply is still made, so whatever the request
    // changed stays changed.
    answered.delay = fault->drop ? neverAnswered : fault->delay;
    answered.cutShort = fault->cut;
    answered.trickle = fault->trickle;
    if (fault->status)
        answered.status = *fault->status;
    // These bytes are neither valid UTF-8 nor complete JSON, so parsing the reply fails.
    if (fault->garbled)
        answered.body = "\xff\xfe{\"code\":0,\"msg\":";
    // Comes after the garbling, so a body given by the fault wins over it.
    if (fault->body)
        answered.body = *fault->body;
    answered.longBody = fault->longBody;
    return answered;
}

// Routes by the exact path, and an unknown one gets 404. The caller must not hold the lock,
// because most of the methods called here take it.
BankReply Bank::answer(const BankRequest &request)
{
    const QString path = QString::fromUtf8(request.path);
    if (path == "/flow/initSession")
        return initSession(request);
    if (path == "/web/secApp/login") {
        initSession(request);  // The web channel's start greets as well, but its reply has no suggestions.
        return json({{"msg", ""}, {"code", 0}});
    }
    // The two channels differ in where the session id travels: the query here, the form on the web
    // channel. The flag picks the shape of an empty answer.
    if (path == "/flow/getMsg")
        return getMsg(BankRequest::valueOf(request.queryItems(), "sessionId").value_or(QString()), false);
    if (path == "/web/getMsg")
        return getMsg(BankRequest::valueOf(request.formItems(), "sessionId").value_or(QString()), true);
    if (path == "/flow/checkGetMsg" || path == "/web/checkGetMsg")
        return checkGetMsg(BankRequest::valueOf(request.queryItems(), "msgId").value_or(QString()));
    if (path == "/flow/app/sendMsg") {
        const QJsonObject body = bodyObject(request);
        return sendMsg(bodyText(body, "textMessage"), body.value("parameter").toObject());
    }
    if (path == "/web/sendMsg") {
        const Items form = request.formItems();
        // The web channel sends a form's intents beside its parameter, which is JSON text.
        QJsonObject parameter =
            QJsonDocument::fromJson(BankRequest::valueOf(form, "parameter").value_or(QString()).toUtf8()).object();
        for (const char *key : {"intent", "secondBotIntent"}) {
            if (const QString value = BankRequest::valueOf(form, key).value_or(QString()); !value.isEmpty())
                parameter.insert(key, value);
        }
        // Only the effect on the queue and the survey matters here; the web channel gets its own
        // reply with an empty msg.
        sendMsg(BankRequest::valueOf(form, "textMessage").value_or(QString()), parameter);
        return reply(0, "");
    }
    // The login widget signs in on whichever channel the chat uses.
    if (path == "/web/secLogin/loginForWeb" || path == "/flow/secLogin/loginForWeb")
        return json({{"msg", ""}, {"code", 0}});
    if (path == "/flow/sendRank" || path == "/flow/sysLog/saveSysLog")
        return reply(0, "");
    if (path == "/flow/DorvelBank/sendPreEmailOTP")
        return preEmailOtp(request);
    if (path == "/flow/DorvelBank/sendEmailVerifyCode")
        return verifyEmailCode(request);
    if (path == "/flow/DorvelBank/showBankBranchCode")
        return branchCodes(request);
    if (path == "/flow/DorvelBank/getDocumentFile")
        return documentFile(request);
    if (path == "/flow/creditLimitUploadDatas")
        return upload(request);
    if (path == "/flow/allAutocomplete/getAllAutoComplete")
        return autoComplete();
    if (path == "/flow/" + m_appChannelPath)
        return appChannel(request);
    // The dialogue is shared with sendMsg and initSession, so it may change only under the lock.
    if (path == "/static/apply/sent") {
        const std::scoped_lock lock(m_mutex);
        m_dialogue.applicationSent(BankRequest::valueOf(request.queryItems(), "kind").value_or(QString()));
        return {.body = "OK", .contentType = "text/plain; charset=utf-8"};
    }
    if (path == "/static/apply.html")
        return {.body = applicationPage(BankRequest::valueOf(request.queryItems(), "kind").value_or(QString())),
                .contentType = "text/html; charset=utf-8"};
    if (path == "/static/branch.png")
        return {.body = branchPicture(), .contentType = "image/png"};
    return {.status = 404, .body = "{}"};
}

BankReply Bank::initSession(const BankRequest &request)
{
    const std::scoped_lock lock(m_mutex);
    m_dialogue.restart();
    // A customer who opens the chat again within the session is greeted once, at its start, not at every return.
    // After the survey, the chat starts the next conversation under the same session id.
    const QString session = bodyText(bodyObject(request), "sessionId");
    // Has to be read before the next statement moves the survey on.
    const bool isNewConversation = m_survey == Survey::offered || m_survey == Survey::answered;
    // Offered becomes followed, so that a survey answer arriving after this start does not bring a
    // second greeting: sendMsg then turns followed into none. Any other state ends as none, since
    // this start has dealt with it.
    m_survey = m_survey == Survey::offered ? Survey::followed : Survey::none;
    // With the bot off, nobody is greeted and the session is not marked, so a later start with the
    // bot on still greets it.
    if (m_options.bot && (isNewConversation || !m_greeted.contains(session))) {
        m_greeted.insert(session);
        if (const std::optional<SampleReply> greeting = m_options.replies.named(greetingReply))
            enqueueLocked(dated(greeting->envelope), {});
    }
    QJsonArray autoComplete;
    for (const auto &[title, order] : suggestions)
        autoComplete.append(QJsonObject{{"title", title}, {"order", order}});
    return json({{"msg", ""}, {"code", 0}, {"autoComplete", autoComplete}});
}

// Shows the first message without removing it, so polling again gives the same msgId until
// checkGetMsg takes it off. The reply nests JSON as text twice: msg holds the message, and its
// content holds the envelope.
BankReply Bank::getMsg(const QString &sessionId, bool web)
{
    const std::scoped_lock lock(m_mutex);
    // Code 1 means that nothing waits. The web channel also gets a blank message whose content is
    // the text null.
    if (m_queue.isEmpty()) {
        if (!web)
            return json({{"key", ""}, {"msg", ""}, {"code", 1}});
        const QJsonObject nothing{{"action", ""},           {"msgId", ""},      {"from", ""}, {"startTime", ""},
                                  {"sessionId", sessionId}, {"content", "null"}};
        return json({{"key", ""}, {"msg", QString::fromUtf8(compact(nothing))}, {"msgId", ""}, {"code", 1}});
    }
    const Delivery &next = m_queue.first();
    // The start time and the bank's address are filled in at each fetch, so an address set after
    // the message was queued still reaches it.
    const QJsonObject message{
        {"action", "reply"},      {"msgId", next.msgId},
        {"from", "bot"},          {"startTime", stamp(m_options.clock())},
        {"sessionId", sessionId}, {"content", QString::fromUtf8(compact(withOwnAddress(next.envelope)))}};
    return json({{"key", "kivra"}, {"msg", QString::fromUtf8(compact(message))}, {"msgId", next.msgId}, {"code", 0}});
}

BankReply Bank::checkGetMsg(const QString &msgId)
{
    const std::scoped_lock lock(m_mutex);
    // Noted even when the id matches nothing in the queue.
    m_acknowledged << msgId;
    const bool isForgotten = m_weather && chanceLocked(m_weather->repeated);  // So it is offered again.
    for (qsizetype index = 0; index < m_queue.size(); ++index) {
        if (m_queue[index].msgId == msgId) {
            // A forgotten acknowledgement leaves the count alone. A message with times 2 survives
            // the first acknowledgement that counts and goes with the second.
            if (!isForgotten && --m_queue[index].times <= 0)
                m_queue.removeAt(index);
            // Only the first match is touched, so two messages delivered under the same id need
            // separate acknowledgements. Stopping here also means the loop never goes on over a
            // list that has just shrunk.
            break;
        }
    }
    return {.body = "OK", .contentType = "text/plain; charset=utf-8"};
}

BankReply Bank::sendMsg(const QString &text, const QJsonObject &parameter)
{
    const std::scoped_lock lock(m_mutex);
    // The survey ends the conversation: the one that the chat starts next is greeted, whether its start came before
    // this answer or comes after it.
    if (parameter.value("intent").toString() == "survey")
        m_survey = m_survey == Survey::followed ? Survey::none : m_survey == Survey::none ? Survey::answered : m_survey;
    // With the bot off, the message still moves the survey on and is still answered with success,
    // but nothing is queued.
    if (m_options.bot) {
        for (const QJsonObject &envelope : m_dialogue.answer(text, parameter))
            enqueueLocked(envelope, {});
    }
    return reply(0, "success");
}

BankReply Bank::preEmailOtp(const BankRequest &request)
{
    const QJsonObject body = bodyObject(request);
    // The address is only checked for being there; no mail is sent from here.
    if (bodyText(body, "email").isEmpty())
        return reply(1, "查無你的電子郵件信箱，請洽客服中心。");
    const std::scoped_lock lock(m_mutex);
    // A new request replaces the earlier pair and restarts the count of wrong codes, so a code
    // entered with the old PAC no longer matches.
    m_pac = randomLetters(4);
    m_transUUID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_failedCodes = 0;
    return json({{"code", 0},
                 {"msg", "驗證碼已寄送至你的電子郵件信箱"},
                 {"extend", QJsonObject{{"PAC", m_pac}, {"TransUUID", m_transUUID}}}});
}

BankReply Bank::verifyEmailCode(const BankRequest &request)
{
    const QJsonObject body = bodyObject(request);
    const std::scoped_lock lock(m_mutex);
    // PAC, TransUUID and code must all match. The check for an empty PAC matters before the first
    // request and after a success, when an empty PAC from the client would otherwise equal the
    // stored one.
    const bool matches = !m_pac.isEmpty() && bodyText(body, "PAC") == m_pac &&
                         bodyText(body, "TransUUID") == m_transUUID && bodyText(body, "code") == m_options.otpCode;
    if (matches) {
        // Clearing the PAC lets each one succeed only once. A wrong code leaves it in place, so
        // the client can try again with the same pair.
        m_pac.clear();
        return reply(0, "(Email驗證成功)");
    }
    ++m_failedCodes;
    return json({{"code", 1},
                 {"msg", "驗證碼錯誤，請重新輸入"},
                 {"extend", QJsonObject{{"OTPCount", QString::number(m_failedCodes)}}}});
}

BankReply Bank::branchCodes(const BankRequest &request)
{
    const QString bankCode = BankRequest::valueOf(request.formItems(), "bankCode").value_or(QString());
    if (!branchesByBank.contains(bankCode))
        return reply(1, "查無分行資料");
    QJsonArray links;
    for (const auto &[code, name] : branchesByBank.value(bankCode))
        links.append(QJsonObject{{"lAlt", code}, {"lText", name}});
    // The client finds the branches at extend, dataList, data, content, first item, linkList.
    const QJsonObject data{{"content", QJsonArray{QJsonObject{{"linkList", links}}}}};
    return json({{"code", 0}, {"msg", ""}, {"extend", QJsonObject{{"dataList", QJsonObject{{"data", data}}}}}});
}

BankReply Bank::documentFile(const BankRequest &request)
{
    const QString code = BankRequest::valueOf(request.formItems(), "docCode").value_or(QString());
    // The document's HTML travels in msg, the field that holds the error text when the code is
    // unknown.
    return documents.contains(code) ? reply(0, documents.value(code)) : reply(1, "查無文件");
}

BankReply Bank::upload(const BankRequest &request)
{
    const std::optional<QList<FormPart>> parts = parseMultipart(request.body, request.header("Content-Type"));
    // The form is parsed before the lock is taken, and one that cannot be parsed leaves no trace
    // among the uploads.
    if (!parts)
        return {.status = 400, .body = compact({{"code", 1}, {"msg", "上傳格式錯誤"}})};
    QString caseNo;
    qint64 size = 0;
    int files = 0;
    // Held over the whole loop, so that uploads never shows half of a form's files.
    const std::scoped_lock lock(m_mutex);
    for (const FormPart &part : *parts) {
        // A part without a file name is a plain field, and only caseNo is of use here.
        if (!part.fileName) {
            if (part.name == "caseNo")
                caseNo = QString::fromUtf8(part.data);
            continue;
        }
        m_uploads.append({part.name, *part.fileName, part.contentType, part.data});
        size += part.data.size();
        ++files;
    }
    // Built after the loop, so caseNo counts even when it follows the files. Two files of 300 and
    // 200 bytes give Y and a fileSize of 500; a form without files gives N and 0.
    const QJsonObject extend{{"result", files > 0 ? "Y" : "N"}, {"fileSize", size}, {"pathD", "/uploads/" + caseNo}};
    return json({{"code", 0}, {"msg", ""}, {"extend", extend}});
}

BankReply Bank::autoComplete()
{
    QJsonArray links;
    for (const auto &[title, order] : suggestions)
        links.append(link(title, "autoComplete" + order));
    return json({{"code", 0},
                 {"msg", ""},
                 {"extend", QJsonObject{{"type", 4}, {"widget", ""}, {"lType", "autoComplete"}, {"linkList", links}}}});
}

// Answers in the reply itself: nothing is queued and the dialogue does not move on. A text without
// a matching sample gets the fallback, and without that the content is empty.
BankReply Bank::appChannel(const BankRequest &request)
{
    const QJsonObject body = bodyObject(request);
    std::optional<SampleReply> chosen;
    {
        const std::scoped_lock lock(m_mutex);
        chosen = m_options.replies.answering(bodyText(body, "msg"));
        if (!chosen)
            chosen = m_options.replies.named(fallbackReply);
    }
    const QJsonArray content =
        chosen ? withOwnAddress(dated(chosen->envelope)).value("content").toArray() : QJsonArray();
    const QJsonObject output{{"channel", "app"},
                             {"from", "bot"},
                             {"role", "bot"},
                             {"showTime", stamp(m_options.clock())},
                             {"content", content}};
    return json({{"msg", QString::fromUtf8(compact(output))}});
}

void Bank::deliver(const QJsonObject &envelope, const DeliveryOptions &options)
{
    const std::scoped_lock lock(m_mutex);
    enqueueLocked(dated(envelope), options);
}

void Bank::deliverReply(const QString &name, const DeliveryOptions &options)
{
    const std::scoped_lock lock(m_mutex);
    // A name that no sample has delivers nothing, and the caller is not told.
    if (const std::optional<SampleReply> sample = m_options.replies.named(name))
        enqueueLocked(dated(sample->envelope), options);
}

void Bank::enqueueLocked(const QJsonObject &envelope, const DeliveryOptions &options)
{
    QJsonObject stamped = envelope;
    // An envelope that brings its own time keeps it.
    if (!stamped.contains("showTime"))
        stamped.insert("showTime", stamp(m_options.clock()));
    // Every way into the queue passes here, so a survey is noticed whether the dialogue or a
    // deliver call sent it.
    if (asksForSurvey(envelope))
        m_survey = Survey::offered;
    // withoutId wins over a given id. The running number moves on only when it is used, so
    // messages with their own id leave no gap in it.
    const QString msgId = options.withoutId         ? QString()
                          : options.msgId.isEmpty() ? m_options.msgIdPrefix + QString::number(m_nextMsgId++)
                                                    : options.msgId;
    // Zero or a negative number of times counts as one, so one acknowledgement removes the
    // message.
    m_queue.append({msgId, stamped, std::max(options.times, 1)});
}

QJsonObject Bank::dated(const QJsonObject &envelope) const
{
    // Works on the JSON as text: asOfDay first adapts it to the clock's day, then the parsed
    // result is filled from the ledger.
    return m_dialogue.ledger().filled(QJsonDocument::fromJson(asOfDay(compact(envelope), m_options.clock())).object());
}

// Returns a copy, so the caller can read it without the lock while the dialogue goes on.
Ledger Bank::ledger() const
{
    const std::scoped_lock lock(m_mutex);
    return m_dialogue.ledger();
}

QJsonObject Bank::withOwnAddress(const QJsonObject &envelope) const
{
    if (m_ownAddress.isEmpty())
        return envelope;
    // Replacing in the text reaches the placeholder at any depth of the envelope. While no address
    // is set, it stays as it is.
    QByteArray text = compact(envelope);
    text.replace("{bank}", m_ownAddress.toUtf8());
    return QJsonDocument::fromJson(text).object();
}

void Bank::failNext(const QString &path, const Fault &fault)
{
    const std::scoped_lock lock(m_mutex);
    // Faults add up: two calls for one path spoil its next two requests, in that order.
    m_faults[path].append(fault);
}

void Bank::setWeather(std::optional<Weather> weather)
{
    const std::scoped_lock lock(m_mutex);
    m_weather = std::move(weather);
    // Seeding at each change makes a run repeatable: the same requests in the same order draw the
    // same faults. Without weather, queued faults still apply.
    if (m_weather)
        m_random.seed(m_weather->seed);
}

bool Bank::chanceLocked(double chance)
{
    // The draw lies from 0 up to but not including 1, so a chance of 0 never comes true and a
    // chance of 1 always does. Each call uses up a number, so adding or reordering calls changes
    // what a given seed brings.
    return std::uniform_real_distribution<double>(0, 1)(m_random) < chance;
}

std::optional<Fault> Bank::drawFaultLocked()
{
    Fault fault;
    if (chanceLocked(m_weather->delayed) && m_weather->longestHold > 0)
        fault.heldTicks = std::uniform_int_distribution<int>(1, m_weather->longestHold)(m_random);
    else if (chanceLocked(m_weather->delayed))
        fault.delay = std::chrono::milliseconds(
            std::uniform_int_distribution<qint64>(1, std::max<qint64>(m_weather->longestDelay.count(), 1))(m_random));
    fault.cut = chanceLocked(m_weather->cut);
    // A reply is either cut or garbled, not both; after a cut, no number is drawn for the
    // garbling.
    fault.garbled = !fault.cut && chanceLocked(m_weather->garbled);
    // No fault at all, rather than an empty one, lets handle return the plain answer.
    if (fault.delay.count() == 0 && fault.heldTicks == 0 && !fault.cut && !fault.garbled)
        return std::nullopt;
    return fault;
}

// Notes when the hold ends: at tick 5, a hold of 2 ticks is due at 7. The number of releases so
// far is kept too, so that only a later releaseHeld frees it. Each hold must be followed by one
// wait, which counts it off again.
Bank::Hold Bank::holdLocked(int ticks)
{
    ++m_held;
    return {.due = m_ticks + ticks, .releases = m_releases};
}

void Bank::wait(const Hold &hold)
{
    std::unique_lock lock(m_mutex);
    // The condition is checked before sleeping, so a tick between holdLocked and this call is not
    // missed. The lock is given up during the sleep, so other requests and tick can go on.
    m_ticked.wait(lock, [&] { return m_ticks >= hold.due || m_releases > hold.releases || m_isStopped; });
    --m_held;
}

void Bank::tick()
{
    {
        const std::scoped_lock lock(m_mutex);
        ++m_ticks;
    }
    // Wakes all waiters, since each has its own due tick and goes back to sleep if that is not
    // reached. The lock is already free by now, so they need not wait for this thread.
    m_ticked.notify_all();
}

void Bank::releaseHeld()
{
    {
        const std::scoped_lock lock(m_mutex);
        // A count rather than a flag: it frees the requests held now, while those held later still
        // wait, and nothing has to be reset.
        ++m_releases;
    }
    m_ticked.notify_all();
}

int Bank::held() const
{
    const std::scoped_lock lock(m_mutex);
    // A request counts from the moment handle picks its hold, even before its thread sleeps, so a
    // caller that sees it here can tick at once.
    return m_held;
}

void Bank::stop()
{
    {
        const std::scoped_lock lock(m_mutex);
        // Stays set, so later holds end at once too. It frees only requests held for ticks; a
        // delay is handed on in the reply.
        m_isStopped = true;
    }
    m_ticked.notify_all();
}

void Bank::setBot(bool answers)
{
    const std::scoped_lock lock(m_mutex);
    m_options.bot = answers;
}

QList<BankRequest> Bank::received(const QString &path) const
{
    const std::scoped_lock lock(m_mutex);
    // An empty path asks for every request, in order of arrival.
    if (path.isEmpty())
        return m_received;
    QList<BankRequest> matching;
    for (const BankRequest &request : m_received) {
        if (request.path == path.toUtf8())
            matching.append(request);
    }
    return matching;
}

QStringList Bank::acknowledged() const
{
    const std::scoped_lock lock(m_mutex);
    return m_acknowledged;
}

QList<QJsonObject> Bank::sentMessages() const
{
    QList<QJsonObject> messages;
    // received takes the lock itself, so it must not be held here. Messages of the web channel are
    // left out, as they come as forms on another path.
    for (const BankRequest &request : received("/flow/app/sendMsg"))
        messages.append(QJsonDocument::fromJson(request.body).object());
    return messages;
}

QList<ReceivedFile> Bank::uploads() const
{
    const std::scoped_lock lock(m_mutex);
    return m_uploads;
}

qsizetype Bank::queued() const
{
    const std::scoped_lock lock(m_mutex);
    // A message that was fetched but not yet acknowledged still counts.
    return m_queue.size();
}

}  // namespace kivra::bank
