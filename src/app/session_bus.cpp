#include "app/session_bus.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QVariantMap>

#include <cstdlib>

namespace kvarlin {
namespace {

constexpr char kInterface[] = "org.freedesktop.Application";
// How long a later copy waits for the running one to take its call: a cue that the
// running copy plays to its end may hold its answer; the call still arrives.
constexpr int kCallTimeoutMs = 1000;

// «io.github.kvarlin.Kvarlin» → «/io/github/kvarlin/Kvarlin», as GApplication names it.
QString ObjectPath(const char* appId) {
    return QLatin1Char('/') + QString::fromLatin1(appId).replace(u'.', u'/').replace(u'-', u'_');
}

// A session bus is there when its address is given or the user's runtime directory holds
// its socket.
bool SessionBusExists() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr &&
           QFileInfo(QDir(QString::fromLocal8Bit(runtime)).filePath(QStringLiteral("bus")))
               .exists();
}

class ApplicationAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    ApplicationAdaptor(QObject* owner, std::function<void()> bringBack)
        : QDBusAbstractAdaptor(owner), bringBack_(std::move(bringBack)) {}

public slots:
    void Activate(const QVariantMap& /*platformData*/) { bringBack_(); }
    void Open(const QStringList& /*uris*/, const QVariantMap& /*platformData*/) { bringBack_(); }
    void ActivateAction(const QString& /*name*/, const QVariantList& /*parameter*/,
                        const QVariantMap& /*platformData*/) {
        bringBack_();
    }

private:
    std::function<void()> bringBack_;
};

} // namespace

void KeepOffAutolaunchedBus() {
    if (!SessionBusExists()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
}

BusName::BusName() = default;
BusName::~BusName() = default;

BusClaim BusName::Claim(const char* appId, std::function<void()> bringBack) {
    if (!SessionBusExists()) {
        return BusClaim::NoBus;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr) {
        return BusClaim::NoBus;
    }
    const QString name = QString::fromLatin1(appId);
    const QString path = ObjectPath(appId);
    // The object first, so that a later copy that finds the name is answered at once.
    application_ = std::make_unique<QObject>();
    new ApplicationAdaptor(application_.get(), std::move(bringBack));
    bus.registerObject(path, application_.get());
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        return BusClaim::Ours;
    }
    bus.unregisterObject(path);
    application_.reset();
    if (!reply.isValid()) {
        return BusClaim::NoBus; // a bus that does not answer: the socket decides
    }
    QDBusMessage activate = QDBusMessage::createMethodCall(name, path, QLatin1String(kInterface),
                                                           QStringLiteral("Activate"));
    activate.setAutoStartService(false);
    activate << QVariantMap();
    bus.call(activate, QDBus::Block, kCallTimeoutMs);
    return BusClaim::AnotherCopy;
}

} // namespace kvarlin

#include "session_bus.moc"
