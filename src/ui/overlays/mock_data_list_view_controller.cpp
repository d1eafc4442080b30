/*
 * Lays out the list of samples and passes taps on to the view model, whose signals drive
 * everything that follows: the loading picture, the button's title, the alert on failure, and the
 * closing on success. Rows are known by section and index, 0 for remote and 1 for local, in the
 * order that rows() gives them. Choosing a row locks the selection until the read fails; a
 * successful read removes the list instead.
 */
#include "ui/overlays/mock_data_list_view_controller.h"

#include "ui/kit/alert.h"
#include "ui/kit/button.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/navigation_controller.h"
#include "ui/kit/scroll_view.h"
#include "ui/kit/stack.h"

namespace kivra {

namespace {

constexpr int headerHeight = 30;
constexpr int rowHeight = 48;

Label *sectionHeader(const QString &title)
{
    auto *header = new Label(title, fonts::body2M(), palette::Text::gray1);
    header->setBackgroundColor(palette::Contents::window);
    header->setContentsMargins(16, 0, 16, 0);
    header->setFixedHeight(headerHeight);
    header->setAccessibleName(title);
    return header;
}

}  // namespace

MockDataListViewController::MockDataListViewController(const QList<MockDataListModel> &networkList, QWidget *parent)
    : CustomView(parent),
      m_networkButton(Button::secondary({})),
      m_activityIndicatorView(new ImageView),
      m_tableView(new ContentScrollView)
{
    setBackgroundColor(palette::white);
    // Set before the signals are connected, so the title change this emits is not heard here; the
    // constructor sets the button's title itself further down.
    m_viewModel.setMockDataNetworkList(networkList);

    auto *close = new Button("關閉");
    close->setAccessibleName("關閉");
    close->setTitleFont(fonts::bodyM());
    close->setFixedSize(64, NavigationController::barHeight);
    close->addTouchUpInside([this] { closeButtonAction(); });
    setEscapeControl(close);
    auto *title = new Label("測試資料", fonts::h3());
    title->setAlignment(Qt::AlignHCenter);
    m_activityIndicatorView->loadGif("talk_loading");
    m_activityIndicatorView->setFixedSize(64, 32);
    m_activityIndicatorView->hide();
    m_networkButton->addTouchUpInside([this] { networkButtonAction(); });

    connect(&m_viewModel, &MockDataListViewModel::displayLoadingView, this,
            [this] { m_activityIndicatorView->show(); });
    connect(&m_viewModel, &MockDataListViewModel::hidenLoadingView, this, [this] { m_activityIndicatorView->hide(); });
    connect(&m_viewModel, &MockDataListViewModel::resetNetworkButtonTitle, this,
            &MockDataListViewController::resetNetworkButtonTitle);
    connect(&m_viewModel, &MockDataListViewModel::readNetworkJsonFileFailed, this,
            &MockDataListViewController::readFailed);
    // The list is removed before the envelope is announced, so whoever receives it acts after the
    // closing has begun.
    connect(&m_viewModel, &MockDataListViewModel::readNetworkJsonFileSuccess, this,
            [this](const TransferGetMsg::Content &model) {
                remove();
                emit dismissHandler(model);
            });

    // The gap of 64 matches the width of the close button, which keeps the title centred in the
    // whole row.
    setLayout(column({row({close, {title, 1}, gap(64)}),
                      separator(),
                      row({{m_networkButton, 1}, m_activityIndicatorView}, {.spacing = 8, .margins = {16, 12, 16, 12}}),
                      {m_tableView, 1}}));
    resetNetworkButtonTitle();
    // When the bundle cannot be listed, the local list is still empty at this point, and its
    // section shows a header without rows.
    m_viewModel.getLocalJsonFileFromProject();
    reloadData();
}

bool MockDataListViewController::isBusy() const
{
    // Reads the picture's own hidden flag rather than isVisible(), which would also be false
    // whenever a parent is not on screen.
    return !m_activityIndicatorView->isHidden();
}

QList<QStringList> MockDataListViewController::rows() const
{
    QStringList network;
    for (const MockDataListModel &entry : m_viewModel.mockDataNetworkList())
        network << entry.name;
    return {network, m_viewModel.mockDataLocalList()};
}

void MockDataListViewController::networkButtonAction()
{
    // Runs only when a list came, and by then the view model already holds it, so reloadData()
    // reads the new entries. After a failure the old rows stay.
    m_viewModel.getNetworkJsonFileFromProject([this](const QList<MockDataListModel> &list) {
        emit networkButtonActionHandler(list);
        reloadData();
    });
}

void MockDataListViewController::closeButtonAction()
{
    remove();
}

void MockDataListViewController::reloadData()
{
    // The list must be emptied before the rows are rebuilt, or setSelectionEnabled() would go on
    // reaching buttons of the replaced content.
    m_rowButtons.clear();
    auto *list = new QVBoxLayout;
    list->setContentsMargins({});
    list->setSpacing(0);
    const QList<QStringList> sections = rows();
    // In the same order as the sections of rows(): the loop uses one index for both.
    const std::array<QString, 2> headers{"雲端列表", "本地列表"};
    for (int section = 0; section < 2; ++section) {
        list->addWidget(sectionHeader(headers[section]));
        for (int row = 0; row < sections[section].size(); ++row) {
            auto *button = new Button(sections[section][row]);
            button->setAccessibleName(sections[section][row]);
            button->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            button->setLook({.title = palette::Text::primary});
            button->setTitleFont(fonts::bodyR());
            button->setContentsMargins(16, 0, 16, 0);
            button->setFixedHeight(rowHeight);
            // A remote list may arrive while a sample is being read; its new rows then start out
            // disabled like those they replace.
            button->setEnabled(m_isSelectionEnabled);
            // The button keeps section and row by value and not the entry, so the rows must be
            // rebuilt whenever either list changes.
            button->addTouchUpInside([this, section, row] { didSelectRow(section, row); });
            list->addWidget(button);
            list->addWidget(separator());
            m_rowButtons << button;
        }
    }
    list->addStretch();
    m_tableView->replaceContent(list);
}

void MockDataListViewController::didSelectRow(int section, int row)
{
    if (!m_isSelectionEnabled)
        return;
    // Must come before the read: a local file, or an address that is refused, reports its failure
    // before the call returns, and readFailed() enables the rows again. Locking afterwards would
    // leave them disabled for good.
    setSelectionEnabled(false);
    // value() gives a default entry for an index out of range, where at() would fail.
    if (section == 0)
        m_viewModel.readNetworkJsonFile(m_viewModel.mockDataNetworkList().value(row).url);
    else
        m_viewModel.readLocalJsonFile(m_viewModel.mockDataLocalList().value(row));
}

void MockDataListViewController::resetNetworkButtonTitle()
{
    const QString title = m_viewModel.mockDataNetworkList().isEmpty() ? "讀取雲端資料" : "重新讀取雲端資料";
    m_networkButton->setTitle(title);
    m_networkButton->setAccessibleName(title);
}

void MockDataListViewController::readFailed(const NetworkError &error)
{
    // The kind of error is optional; without one the alert has an empty title and only the
    // message.
    const QString title = error.errorKind ? rawValue(*error.errorKind) : QString();
    Alert::present(this, title, error.message, {{.title = "確認"}});
    setSelectionEnabled(true);
}

void MockDataListViewController::setSelectionEnabled(bool enabled)
{
    // The flag guards didSelectRow() and the rows built later, while the loop updates the buttons
    // that already exist.
    m_isSelectionEnabled = enabled;
    for (Button *button : std::as_const(m_rowButtons))
        button->setEnabled(enabled);
}

}  // namespace kivra
