#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppState;

// The rows of the trips list, rebuilt from the app state on every notification: the trips in
// the app state's order, under one notice row while they are the cached copies shown without a
// network. Only rows that changed are reported, so the list keeps its delegates and position.
class TripsListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState* appState READ appState WRITE setAppState NOTIFY appStateChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        DownloadedRole,
        TripIdRole,
    };
    enum RowKind {
        OfflineNoticeRow,
        TripRow,
    };
    Q_ENUM(RowKind)

    explicit TripsListModel(QObject* parent = nullptr);

    AppState* appState() const { return appState_; }
    void setAppState(AppState* state);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void appStateChanged();

private:
    struct Row {
        RowKind kind = TripRow;
        QString tripId;
        QString title;
        QString subtitle;
        bool downloaded = false;

        bool operator==(const Row&) const = default;
    };

    QList<Row> rowsFromState() const;
    void rebuild();

    QPointer<AppState> appState_;
    QList<Row> rows_;
};
