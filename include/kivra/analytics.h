#pragma once

#include <kivra/export.h>

#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace kivra {

/// Where the chat reports its use. Derive from it to connect your analytics kit, and hand it to
/// KivraChatBot::setAnalytics().
/// As it stands it has no visitor id and drops every event.
class KIVRA_EXPORT Analytics {
public:
    using Data = QMap<QString, QString>;

    virtual ~Analytics() = default;

    /// Called each time a chat opens, with the development or the production id of the Deployment.
    virtual void configure(const QString & /*appId*/) {}

    /// Answer once, now or later, on the GUI thread. The chat's session starts when you do.
    virtual void getExperienceCloudId(const std::function<void(std::optional<QString>)> &answer)
    {
        answer(std::nullopt);
    }

    virtual void trackState(const QString & /*name*/, const Data & /*data*/) {}
    virtual void trackAction(const QString & /*name*/, const Data & /*data*/) {}
};

}  // namespace kivra
