#pragma once

#include "ui/kit/custom_view.h"
#include "ui/overlays/mock_data_list_view_model.h"

namespace kivra {

class Button;
class ContentScrollView;
class ImageView;

/// The developer's list of sample replies, over the whole chat: the remote ones above, the bundle's below. Choosing
/// one reads it, closes the list and hands its envelope over.
class MockDataListViewController : public CustomView {
    Q_OBJECT

public:
    explicit MockDataListViewController(const QList<MockDataListModel> &networkList, QWidget *parent = nullptr);

    MockDataListViewModel &viewModel() { return m_viewModel; }
    Button *networkButton() const { return m_networkButton; }
    bool isBusy() const;
    bool isSelectionEnabled() const { return m_isSelectionEnabled; }

    /// The rows' texts by section: the remote list, then the local one.
    QList<QStringList> rows() const;

    void networkButtonAction();
    void closeButtonAction();

signals:
    /// A remote list arrived.
    void networkButtonActionHandler(const QList<kivra::MockDataListModel> &list);

    /// The list has closed on the chosen envelope.
    void dismissHandler(const kivra::TransferGetMsg::Content &model);

private:
    void reloadData();
    void didSelectRow(int section, int row);
    void resetNetworkButtonTitle();
    void readFailed(const NetworkError &error);
    void setSelectionEnabled(bool enabled);

    MockDataListViewModel m_viewModel;
    Button *m_networkButton;
    ImageView *m_activityIndicatorView;
    ContentScrollView *m_tableView;
    QList<Button *> m_rowButtons;
    bool m_isSelectionEnabled = true;
};

}  // namespace kivra
