#pragma once

#include "features/home/destination_cards_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AppState;

// The visitor's home screen: the catalog it shows (the whole of it, or the matches of the last
// submitted search), whether a load is under way, the count line above the grid, and the
// feedback and suggestions it sends. Loads may overlap (a search submitted while the previous
// load still runs); only the latest one started may change what is shown.
class HomeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState* appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(DestinationCardsModel* cards READ cards CONSTANT)
    // True from the start and while a load runs; a load that failed leaves it true, so the
    // progress stays until a later load succeeds.
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // A load asked for by pulling the list down is running.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY stateChanged)
    // "12 προορισμοί", or `3 αποτελέσματα για "q"` after a search.
    Q_PROPERTY(QString countLine READ countLine NOTIFY stateChanged)

public:
    static QString thanksMessage();
    static QString failureMessage();

    explicit HomeViewModel(QObject* parent = nullptr);

    AppState* appState() const { return appState_; }
    void setAppState(AppState* state);
    DestinationCardsModel* cards() { return &cards_; }
    bool loading() const { return loading_; }
    bool refreshing() const { return refreshing_; }
    QString countLine() const;
    // The last submitted search, trimmed; none after clearing and at the start.
    const std::optional<QString>& query() const { return query_; }

    // Loads the catalog for the current query: the matching page when there is a query, the
    // whole catalog otherwise.
    Q_INVOKABLE void load();
    // The same, started by pulling the list down.
    Q_INVOKABLE void refresh();
    // The search field was submitted: its trimmed text becomes the query (spaces alone mean the
    // whole catalog) and the catalog is loaded again.
    Q_INVOKABLE void submitSearch(const QString& text);
    // The clear button: no query any more, and the whole catalog again.
    Q_INVOKABLE void clearSearch();

    // The question at the top of the feedback dialog for a card titled `title`; `type` is
    // "photo" or "info".
    Q_INVOKABLE QString feedbackPrompt(const QString& title, const QString& type) const;
    // The feedback dialog was sent. An empty message sends nothing and shows nothing; otherwise
    // the outcome ends in a snack bar.
    Q_INVOKABLE void sendFeedback(const QString& slug, const QString& type, const QString& message,
                                  const QString& email);
    // The suggestion dialog was sent. A destination shorter than two letters sends nothing.
    Q_INVOKABLE void suggestDestination(const QString& destination, const QString& message,
                                        const QString& email);

    // The coroutines behind the calls above, for callers that wait for them. They never throw.
    QCoro::Task<void> loadAsync();
    QCoro::Task<void> sendFeedbackAsync(QString slug, QString type, QString message, QString email);
    QCoro::Task<void> suggestDestinationAsync(QString destination, QString message, QString email);

Q_SIGNALS:
    void appStateChanged();
    void stateChanged();
    // A transient message for the bottom of the screen.
    void snackBarRequested(const QString& text);

private:
    QPointer<AppState> appState_;
    DestinationCardsModel cards_;
    bool loading_ = true;
    bool refreshing_ = false;
    std::optional<QString> query_;
    // Numbers the loads; a finishing load that is not the latest leaves the screen alone.
    quint64 loadSequence_ = 0;
};
