#pragma once

#include "core/models/destination_card.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

// Catalog cards as a list model, so that a grid builds only the tiles it shows. Each row carries
// what a tile draws: the display title, the country line (empty when the card has none) and the
// cover's full address (empty for a card without photo).
class DestinationCardsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        SlugRole = Qt::UserRole + 1,
        TitleRole,
        CountryLineRole,
        HasPhotoRole,
        PhotoUrlRole,
    };

    // Turns a photo's server path into the address an image view loads.
    using MediaUrl = std::function<QString(const QString&)>;

    explicit DestinationCardsModel(QObject* parent = nullptr);

    // Replaces every row: one load's result takes the place of the previous one.
    void setCards(QList<DestinationCard> cards, const MediaUrl& mediaUrl);
    const QList<DestinationCard>& cards() const { return cards_; }
    int count() const { return int(cards_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<DestinationCard> cards_;
    QList<QString> photoUrls_; // parallel to cards_
};
