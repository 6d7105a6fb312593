/*
 * Presents destination cards as a list model: setCards swaps the whole list inside one model reset
 * and works out each cover address once, and data() answers each role from the stored card or from
 * that cached address.
 */
#include "features/home/destination_cards_model.h"

DestinationCardsModel::DestinationCardsModel(QObject* parent) : QAbstractListModel(parent) {}

void DestinationCardsModel::setCards(QList<DestinationCard> cards, const MediaUrl& mediaUrl) {
    // Counted before the reset so countChanged fires only when the number of rows differs; twelve
    // cards replaced by twelve others emit nothing.
    const int before = count();
    beginResetModel();
    cards_ = std::move(cards);
    photoUrls_.clear();
    photoUrls_.reserve(cards_.size());
    for (const DestinationCard& card : cards_)
        photoUrls_.append(card.photo ? mediaUrl(card.photo->url) : QString());
    endResetModel();
    if (count() != before)
        Q_EMIT countChanged();
}

int DestinationCardsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant DestinationCardsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DestinationCard& card = cards_[index.row()];
    switch (role) {
    case SlugRole:
        return card.slug;
    case TitleRole:
    case Qt::DisplayRole:
        return card.displayName();
    case CountryLineRole:
        return card.countryLine().value_or(QString());
    case HasPhotoRole:
        return card.photo.has_value();
    case PhotoUrlRole:
        return photoUrls_[index.row()];
    default:
        return {};
    }
}

QHash<int, QByteArray> DestinationCardsModel::roleNames() const {
    return {
        {SlugRole, "slug"},         {TitleRole, "title"},       {CountryLineRole, "countryLine"},
        {HasPhotoRole, "hasPhoto"}, {PhotoUrlRole, "photoUrl"},
    };
}
