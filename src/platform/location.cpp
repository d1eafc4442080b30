/*
 * Keeps position readings behind the customer's consent. The prompt's answer ends in decide(),
 * which stores the state and signals a change; requestLocation() reaches startLocating() only
 * while that state is granted. Readings come back as signals, and an access error from the
 * positioning source turns the state to denied through deny(). SystemLocation creates its source
 * on first need, while FixedLocation answers from a stored position.
 */
#include "platform/location.h"

#include "platform/scheduler.h"

#include <QGeoPositionInfoSource>
#include <QPointer>

namespace kivra {

void Location::requestAuthorization()
{
    // A state already decided, or a question still open, returns without a signal, so a caller
    // must read authorization() before it waits for authorizationChanged().
    if (m_authorization != LocationAuthorization::notDetermined || m_isAsking)
        return;
    if (!m_prompt) {
        defer(this, [this] { decide(LocationAuthorization::denied); });
        return;
    }
    m_isAsking = true;
    QPointer<Location> self(this);
    m_prompt([self](bool granted) {
        // The screen may answer after this object is gone, or once the question is settled; both
        // answers are dropped.
        if (!self || !self->m_isAsking)
            return;
        // Always on a later turn, as a system prompt answers, even when the prompt answered at once.
        defer(self, [self, granted] {
            self->m_isAsking = false;
            self->decide(granted ? LocationAuthorization::granted : LocationAuthorization::denied);
        });
    });
}

void Location::requestLocation()
{
    if (m_authorization == LocationAuthorization::granted)
        startLocating();
}

void Location::stopUpdatingLocation()
{
    stopLocating();
}

void Location::deny()
{
    stopLocating();
    decide(LocationAuthorization::denied);
}

void Location::decide(LocationAuthorization authorization)
{
    if (m_authorization == authorization)
        return;
    m_authorization = authorization;
    emit authorizationChanged(authorization);
}

namespace {

QString describe(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::ClosedError:
        return QStringLiteral("定位服務已關閉");
    case QGeoPositionInfoSource::UpdateTimeoutError:
        return QStringLiteral("無法在時限內取得位置");
    default:
        return QStringLiteral("無法取得位置");
    }
}

}  // namespace

// Constructor and destructor are defined here because the unique_ptr needs QGeoPositionInfoSource
// as a complete type to delete it.
SystemLocation::SystemLocation() = default;
SystemLocation::~SystemLocation() = default;

QGeoPositionInfoSource *SystemLocation::source() const
{
    // The flag remembers a failed probe too: without a usable source this stays null and is not
    // tried again.
    if (!m_isProbed) {
        // Created on first use: the plug-ins may reach for the system bus.
        m_isProbed = true;
        m_source.reset(QGeoPositionInfoSource::createDefaultSource(nullptr));
        if (m_source && m_source->supportedPositioningMethods() == QGeoPositionInfoSource::NoPositioningMethods)
            m_source.reset();
        if (m_source) {
            auto *self = const_cast<SystemLocation *>(this);
            connect(m_source.get(), &QGeoPositionInfoSource::positionUpdated, self,
                    [self](const QGeoPositionInfo &info) {
                        if (info.isValid())
                            emit self->located({info.coordinate().latitude(), info.coordinate().longitude()});
                    });
            connect(m_source.get(), &QGeoPositionInfoSource::errorOccurred, self,
                    [self](QGeoPositionInfoSource::Error error) {
                        if (error == QGeoPositionInfoSource::AccessError)
                            self->deny();
                        else
                            emit self->locationFailed(describe(error));
                    });
        }
    }
    return m_source.get();
}

bool SystemLocation::servicesEnabled() const
{
    return source() != nullptr;
}

void SystemLocation::startLocating()
{
    if (QGeoPositionInfoSource *positions = source())
        positions->requestUpdate(30'000);
    else
        emit locationFailed(describe(QGeoPositionInfoSource::ClosedError));
}

void SystemLocation::stopLocating()
{
    // Tests the member instead of calling source(), so that stopping does not create the source.
    if (m_source)
        m_source->stopUpdates();
}

void FixedLocation::startLocating()
{
    // Two requests in one turn take readings 1 and 2; only the second still equals m_reading and
    // emits. A stop before then drops both.
    defer(this, [this, reading = ++m_reading] {
        if (reading == m_reading)
            emit located(m_position);
    });
}

}  // namespace kivra
