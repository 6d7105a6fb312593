/*
 * Drives the home screen: load, refresh, submitSearch and clearSearch all lead to loadAsync, which
 * fetches either a search page or the whole catalog and hands the result to the cards model. Each
 * load takes a new sequence number, and only the latest one, on a view model that still exists,
 * updates the cards, loading and refreshing. Feedback and suggestions are sent without waiting,
 * and each outcome ends in a snack bar message.
 */
#include "features/home/home_view_model.h"

#include "core/api/public_catalog_service.h"
#include "core/app_state/app_state.h"
#include "features/common/still_shown.h"

QString HomeViewModel::thanksMessage() {
    return QStringLiteral("Ευχαριστούμε! Το είδαμε.");
}

QString HomeViewModel::failureMessage() {
    return QStringLiteral("Κάτι πήγε στραβά, δοκίμασε ξανά.");
}

HomeViewModel::HomeViewModel(QObject* parent) : QObject(parent) {}

void HomeViewModel::setAppState(AppState* state) {
    if (appState_ == state)
        return;
    appState_ = state;
    Q_EMIT appStateChanged();
}

QString HomeViewModel::countLine() const {
    const QString n = QString::number(cards_.count());
    // An empty query counts as none, so the line then reads as for the whole catalog, such as "12
    // προορισμοί".
    if (query_ && !query_->isEmpty())
        return n + QStringLiteral(" αποτελέσματα για \"") + *query_ + QLatin1Char('"');
    return n + QStringLiteral(" προορισμοί");
}

void HomeViewModel::load() {
    QCoro::connect(loadAsync(), this, [] {});
}

void HomeViewModel::refresh() {
    if (!appState_)
        return;
    // Raised before the load so the pull indicator shows at once; loadAsync clears it when the
    // latest load ends, failed or not.
    refreshing_ = true;
    Q_EMIT stateChanged();
    load();
}

void HomeViewModel::submitSearch(const QString& text) {
    query_ = text.trimmed();
    load();
}

void HomeViewModel::clearSearch() {
    query_.reset();
    load();
}

QCoro::Task<void> HomeViewModel::loadAsync() {
    if (!appState_)
        co_return;
    const StillShown shown(this);
    // Incremented before any wait, so a load started later always holds a higher number than this
    // one.
    const quint64 sequence = ++loadSequence_;
    // Copied so that a search submitted during the wait does not change which request this load
    // sends.
    const std::optional<QString> query = query_;
    loading_ = true;
    Q_EMIT stateChanged();

    PublicCatalogService& catalog = appState_->publicCatalogService();
    QList<DestinationCard> items;
    bool failed = false;
    try {
        if (query && !query->isEmpty())
            items = co_await catalog.search(*query);
        else
            items = co_await catalog.allDestinations();
    } catch (...) {
        failed = true;
    }
    // A closed screen or a newer load drops this result: if loads 3 and 4 overlap and 3 finishes
    // last, it sees 3 against 4 and returns.
    if (!shown || sequence != loadSequence_)
        co_return;
    // A failure shows nothing: the progress stays until a later load gets through.
    if (!failed) {
        // Guarded, so the converter returns the server path unchanged once the app state is gone.
        const QPointer<AppState> state = appState_;
        cards_.setCards(std::move(items),
                        [state](const QString& url) { return state ? state->mediaUrl(url) : url; });
        loading_ = false;
    }
    // Cleared even on failure, so the pull indicator stops while loading stays true.
    refreshing_ = false;
    Q_EMIT stateChanged();
}

QString HomeViewModel::feedbackPrompt(const QString& title, const QString& type) const {
    if (type == QLatin1String("photo"))
        return QStringLiteral("Έχεις φωτογραφία από ") + title +
               QStringLiteral("; Πες μας πού μπορούμε να τη βρούμε ή περιέγραψέ τη.");
    return QStringLiteral("Τι πρέπει να ενημερώσουμε για ") + title + QStringLiteral(";");
}

void HomeViewModel::sendFeedback(const QString& slug, const QString& type, const QString& message,
                                 const QString& email) {
    QCoro::connect(sendFeedbackAsync(slug, type, message, email), this, [] {});
}

void HomeViewModel::suggestDestination(const QString& destination, const QString& message,
                                       const QString& email) {
    QCoro::connect(suggestDestinationAsync(destination, message, email), this, [] {});
}

QCoro::Task<void> HomeViewModel::sendFeedbackAsync(QString slug, QString type, QString message,
                                                   QString email) {
    const QString text = message.trimmed();
    // Trimmed first, so a message of only spaces counts as empty and sends nothing.
    if (!appState_ || text.isEmpty())
        co_return;
    const StillShown shown(this);
    bool sent = true;
    try {
        co_await appState_->publicCatalogService().sendFeedback(slug, email.trimmed(), text, type);
    } catch (...) {
        sent = false;
    }
    if (!shown)
        co_return;
    Q_EMIT snackBarRequested(sent ? thanksMessage() : failureMessage());
}

QCoro::Task<void> HomeViewModel::suggestDestinationAsync(QString destination, QString message,
                                                         QString email) {
    const QString name = destination.trimmed();
    // Measured after trimming: " a " has size 1 and is dropped, "Rome" goes on.
    if (!appState_ || name.size() < 2)
        co_return;
    const StillShown shown(this);
    bool sent = true;
    try {
        co_await appState_->publicCatalogService().suggestDestination(name, email.trimmed(),
                                                                      message.trimmed());
    } catch (...) {
        sent = false;
    }
    if (!shown)
        co_return;
    Q_EMIT snackBarRequested(sent ? thanksMessage() : failureMessage());
}
