/*
 * Turns the app state's trips into list rows and keeps them in step: setAppState subscribes to the
 * state's changed signal, and each notification runs rebuild, which recomputes all rows through
 * rowsFromState and reports to views only the span that differs. data() and roleNames() serve a
 * row's fields under the QML role names.
 */
#include "features/trips/trips_list_model.h"

#include "core/app_state/app_state.h"

#include <algorithm>

TripsListModel::TripsListModel(QObject* parent) : QAbstractListModel(parent) {}

void TripsListModel::setAppState(AppState* state) {
    if (appState_ == state)
        return;
    // Drops every connection from the old state to this model, so its later changes no longer
    // rebuild these rows.
    if (appState_)
        disconnect(appState_, nullptr, this, nullptr);
    appState_ = state;
    if (appState_)
        connect(appState_, &AppState::changed, this, &TripsListModel::rebuild);
    // Rebuilt at once, also when the state becomes null, which empties the rows.
    rebuild();
    Q_EMIT appStateChanged();
}

int TripsListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant TripsListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = rows_[index.row()];
    switch (role) {
    case KindRole:
        return row.kind;
    case TitleRole:
    case Qt::DisplayRole:
        return row.title;
    case SubtitleRole:
        return row.subtitle;
    case DownloadedRole:
        return row.downloaded;
    case TripIdRole:
        return row.tripId;
    default:
        return {};
    }
}

QHash<int, QByteArray> TripsListModel::roleNames() const {
    return {
        {KindRole, "kind"},         {TitleRole, "title"},
        {SubtitleRole, "subtitle"}, {DownloadedRole, "downloaded"},
        {TripIdRole, "tripId"},
    };
}

QList<TripsListModel::Row> TripsListModel::rowsFromState() const {
    QList<Row> rows;
    if (!appState_)
        return rows;
    const QList<Trip>& trips = appState_->trips();
    // With nothing to list the screen shows its empty text instead, never the notice alone.
    if (!trips.isEmpty() && appState_->tripsError() == QStringLiteral("offline"))
        rows.append(Row{.kind = OfflineNoticeRow, .tripId = {}, .title = {}, .subtitle = {}});
    for (const Trip& trip : trips) {
        rows.append(Row{
            .kind = TripRow,
            .tripId = trip.id,
            .title = trip.title,
            .subtitle = trip.destinationNameEl.value_or(trip.destinationName),
            .downloaded = trip.downloadedAt.has_value(),
        });
    }
    return rows;
}

// The rows between the unchanged head and the unchanged tail are replaced: the overlapping part
// is reported as changed, the rest as removed or inserted.
void TripsListModel::rebuild() {
    QList<Row> next = rowsFromState();
    const qsizetype oldCount = rows_.size();
    const qsizetype newCount = next.size();
    qsizetype head = 0;
    while (head < oldCount && head < newCount && rows_[head] == next[head])
        ++head;
    qsizetype tail = 0;
    // The tail stops at oldCount - head and newCount - head so it never overlaps the head: with
    // old [A,B] and new [A,B,B], head is 2 and tail 0, giving one insert at row 2.
    while (tail < oldCount - head && tail < newCount - head &&
           rows_[oldCount - 1 - tail] == next[newCount - 1 - tail])
        ++tail;
    const qsizetype oldMiddle = oldCount - head - tail;
    const qsizetype newMiddle = newCount - head - tail;
    const qsizetype common = std::min(oldMiddle, newMiddle);

    // With old [A,B,C,D] and new [A,X,Y,Z,D], head and tail are 1 and the middles are 2 and 3, so
    // rows 1 and 2 change in place and row 3 is inserted.
    for (qsizetype i = 0; i < common; ++i)
        rows_[head + i] = next[head + i];
    if (common > 0)
        Q_EMIT dataChanged(index(int(head)), index(int(head + common - 1)));
    // At most one branch applies, since common equals the smaller middle; rows are removed only
    // when the list shrank.
    if (oldMiddle > common) {
        beginRemoveRows({}, int(head + common), int(head + oldMiddle - 1));
        rows_.remove(head + common, oldMiddle - common);
        endRemoveRows();
    } else if (newMiddle > common) {
        beginInsertRows({}, int(head + common), int(head + newMiddle - 1));
        for (qsizetype i = common; i < newMiddle; ++i)
            rows_.insert(head + i, next[head + i]);
        endInsertRows();
    }
}
