/*
 * Lists and reads the sample replies, from the bundle's folder directly and from the network
 * through requestAPI(). Results leave as signals, and both sources end in decodeMockData(), so a
 * sample is decoded alike wherever it came from. Network calls emit displayLoadingView() first and
 * hidenLoadingView() before their result; local reads finish within the call and emit neither.
 */
#include "ui/overlays/mock_data_list_view_model.h"

#include "base/address.h"
#include "platform/scheduler.h"
#include "settings/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace kivra {

namespace {

constexpr Duration patience = 60s;
constexpr char urlError[] = "URL Error";

}  // namespace

MockDataListViewModel::MockDataListViewModel(QObject *parent)
    : QObject(parent), m_session(new QNetworkAccessManager(this))
{}

void MockDataListViewModel::setMockDataNetworkList(const QList<MockDataListModel> &list)
{
    m_mockDataNetworkList = list;
    emit resetNetworkButtonTitle();
}

bool MockDataListViewModel::getLocalJsonFileFromProject()
{
    const QDir bundle = hostBundle();
    if (!bundle.exists() || !bundle.isReadable())
        return false;
    QStringList names;
    for (const QString &name : bundle.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // The last extension is cut off here and put back by readLocalJsonFile(): `mock.a.json` is
        // listed as `mock.a`.
        if (name.contains("mock") && name.contains(".json"))
            names << QFileInfo(name).completeBaseName();
    }
    // Sorted as text, descending, so `mock_9` stands before `mock_10`.
    std::ranges::sort(names, std::greater<>());
    m_mockDataLocalList = names;
    return true;
}

void MockDataListViewModel::getNetworkJsonFileFromProject(
    std::function<void(const QList<MockDataListModel> &)> completion)
{
    emit displayLoadingView();
    const std::optional<QUrl> address = webAddress(deployment().developerListAddress);
    // A refused address fails before the call returns, without a request; the loading view is
    // hidden here because no reply will do it.
    if (!address) {
        emit hidenLoadingView();
        emit readNetworkJsonFileFailed({urlError, NetworkErrorKind::failed});
        return;
    }
    requestAPI<QList<MockDataListModel>>(
        *address, [this, completion = std::move(completion)](const Result<QList<MockDataListModel>> &result) {
            emit hidenLoadingView();
            if (!result) {
                emit readNetworkJsonFileFailed(result.error());
                return;
            }
            // Stored before the completion runs, so that a caller who reads the list there finds
            // the new one.
            setMockDataNetworkList(*result);
            if (completion)
                completion(*result);
        });
}

void MockDataListViewModel::readLocalJsonFile(const QString &fileName)
{
    QFile file(hostBundle().filePath(fileName + ".json"));
    if (!file.open(QIODevice::ReadOnly)) {
        // Failures of a local file are reported as parseError, whether it could not be opened or
        // not decoded; only the message tells them apart.
        emit readNetworkJsonFileFailed({"無法讀取 " + fileName + ".json", NetworkErrorKind::parseError});
        return;
    }
    const Result<Envelope> result = decodeMockData<Envelope>(file.readAll(), std::nullopt);
    if (result)
        emit readNetworkJsonFileSuccess(*result);
    else
        emit readNetworkJsonFileFailed({result.error().message, NetworkErrorKind::parseError});
}

void MockDataListViewModel::readNetworkJsonFile(const std::optional<QString> &urlString)
{
    emit displayLoadingView();
    const std::optional<QUrl> address = webAddress(urlString.value_or(QString()));
    if (!address) {
        emit hidenLoadingView();
        emit readNetworkJsonFileFailed({urlError, NetworkErrorKind::failed});
        return;
    }
    requestAPI<Envelope>(*address, [this](const Result<Envelope> &result) {
        emit hidenLoadingView();
        if (result)
            emit readNetworkJsonFileSuccess(*result);
        else
            emit readNetworkJsonFileFailed(result.error());
    });
}

template <class Model>
void MockDataListViewModel::requestAPI(const QUrl &url, std::function<void(const Result<Model> &)> completion)
{
    QNetworkReply *reply = get(url);
    // With `this` as context, the completion is not called once the view model is gone.
    connect(reply, &QNetworkReply::finished, this, [reply, completion = std::move(completion)] {
        // The reply is still emitting its signal, so it may not be deleted at once; its body stays
        // readable until control returns to the event loop.
        reply->deleteLater();
        // A status code means that a server answered: the body of a 404 is decoded just like that
        // of a 200. Without one, the reply's error text is passed on and the body is not decoded.
        const bool isAnswered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        const std::optional<QString> transportError = isAnswered ? std::nullopt : std::optional(reply->errorString());
        completion(decodeMockData<Model>(reply->readAll(), transportError));
    });
}

QNetworkReply *MockDataListViewModel::get(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(patience.count()));
    QNetworkReply *reply = m_session->get(request);  // A list that closes gives its request up.
    // Qt's limit starts again at every byte; this one counts from the start.
    after(patience, reply, [reply] {
        // The reply may have finished already. Aborting a running one makes it emit finished(), so
        // a timeout takes the same path to the completion as any other end.
        if (reply->isRunning())
            reply->abort();
    });
    return reply;
}

}  // namespace kivra
