#pragma once

#include "base/json.h"
#include "net/network_error.h"
#include "services/transfer/get_msg.h"

#include <QObject>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace kivra {

/// One sample reply of the remote list.
struct MockDataListModel {
    QString name;
    QString url;
    KIVRA_JSON(name, (url, "download_url"))

    bool operator==(const MockDataListModel &) const = default;
};

/// The sample replies that a development build can play: those of the host's bundle, and a remote list fetched on
/// request. Reading one hands over its envelope, or the reason why it cannot be read.
class MockDataListViewModel : public QObject {
    Q_OBJECT

public:
    using Envelope = TransferGetMsg::Content;

    explicit MockDataListViewModel(QObject *parent = nullptr);

    const QList<MockDataListModel> &mockDataNetworkList() const { return m_mockDataNetworkList; }
    void setMockDataNetworkList(const QList<MockDataListModel> &list);

    /// Names without their extension, last first.
    const QStringList &mockDataLocalList() const { return m_mockDataLocalList; }

    /// Lists the bundle's `mock` files. A folder that cannot be listed leaves the list as it was and answers false.
    bool getLocalJsonFileFromProject();

    /// Fetches the remote list; the completion hears it only when it came.
    void getNetworkJsonFileFromProject(std::function<void(const QList<MockDataListModel> &)> completion);

    void readLocalJsonFile(const QString &fileName);
    void readNetworkJsonFile(const std::optional<QString> &urlString);

signals:
    void displayLoadingView();
    void hidenLoadingView();
    void readNetworkJsonFileSuccess(const kivra::TransferGetMsg::Content &model);
    void readNetworkJsonFileFailed(const kivra::NetworkError &error);
    void resetNetworkButtonTitle();

private:
    /// One plain GET, decoded as the type; the status is not looked at, only what came.
    template <class Model>
    void requestAPI(const QUrl &url, std::function<void(const Result<Model> &)> completion);
    QNetworkReply *get(const QUrl &url);

    QNetworkAccessManager *m_session;
    QList<MockDataListModel> m_mockDataNetworkList;
    QStringList m_mockDataLocalList;
};

/// What a plain GET answered, as the list reads it.
template <class Model>
Result<Model> decodeMockData(const QByteArray &data, const std::optional<QString> &transportError)
{
    if (transportError)
        return NetworkError{*transportError, NetworkErrorKind::failed};
    if (data.isEmpty())
        return NetworkError{QString(), NetworkErrorKind::failed};
    try {
        return json::decodeBytes<Model>(data);
    } catch (const json::Error &error) {
        return NetworkError{error.message(), NetworkErrorKind::parseError};
    }
}

}  // namespace kivra
