/*
 * Gathers user-facing refusal texts as compile-time constants, so handlers and the server's error
 * handler pass the same text to sendError and the client receives it as the error field; inline
 * constexpr gives every including file one shared definition.
 */
#pragma once

// Texts that reach the user. The app shows a refusal's "error" text as it is, so they are Greek.
namespace voyalto::messages {

// Sent with 404 by requireIdParam and by the server's default error handler.
inline constexpr const char* notFound = "Δεν βρέθηκε.";
inline constexpr const char* methodNotAllowed = "Η ενέργεια δεν υποστηρίζεται.";
// Also the fallback text for any error status below 500 that has no text of its own, and for a
// malformed or repeated Content-Length.
inline constexpr const char* badJson = "Μη έγκυρο αίτημα.";
// Sent with 500 by the exception handler, and by the default error handler for any status of 500
// or above, so no internal detail reaches the client.
inline constexpr const char* internal = "Σφάλμα διακομιστή. Δοκίμασε ξανά αργότερα.";
inline constexpr const char* notSignedIn = "Πρέπει να συνδεθείς.";
inline constexpr const char* invalidEmail = "Μη έγκυρη διεύθυνση e-mail.";
// The minimum length is written into the text itself, so the text must follow any change to that
// minimum.
inline constexpr const char* passwordTooShort =
    "Ο κωδικός πρέπει να έχει τουλάχιστον 8 χαρακτήρες.";
inline constexpr const char* passwordTooLong = "Ο κωδικός είναι πολύ μεγάλος.";
inline constexpr const char* emailTaken = "Υπάρχει ήδη λογαριασμός με αυτό το e-mail.";
inline constexpr const char* wrongCredentials = "Λάθος e-mail ή κωδικός.";
inline constexpr const char* tooManyAttempts =
    "Πολλές αποτυχημένες προσπάθειες σύνδεσης. Δοκίμασε ξανά σε λίγα λεπτά.";
inline constexpr const char* invalidMediaSync = "Μη έγκυρη ρύθμιση συγχρονισμού.";
inline constexpr const char* invalidName = "Μη έγκυρο όνομα.";
inline constexpr const char* notesTooLong = "Οι σημειώσεις είναι πολύ μεγάλες.";
inline constexpr const char* ownerOnly = "Μόνο ο δημιουργός του ταξιδιού μπορεί να το κάνει αυτό.";
inline constexpr const char* unknownFriendCode = "Δεν βρέθηκε χρήστης με αυτόν τον κωδικό φίλου.";
inline constexpr const char* ownerCannotLeave =
    "Ο δημιουργός δεν μπορεί να αποχωρήσει από το ταξίδι του· μπορεί να το διαγράψει.";
inline constexpr const char* storageFull =
    "Ο αποθηκευτικός σου χώρος είναι γεμάτος. Διάγραψε φωτογραφίες ή βίντεο για να ανεβάσεις νέα.";
// Used for 413 both when the declared length is refused before the body is read and by the default
// error handler.
inline constexpr const char* bodyTooLarge = "Το αρχείο ή το αίτημα είναι πολύ μεγάλο.";
// Answers a POST, PUT or PATCH that arrives without Content-Length, with status 411.
inline constexpr const char* lengthRequired = "Το αίτημα πρέπει να δηλώνει το μέγεθός του.";
// Sent with 415 whenever a request carries Content-Encoding or Transfer-Encoding.
inline constexpr const char* encodingUnsupported =
    "Η κωδικοποίηση του αιτήματος δεν υποστηρίζεται.";
inline constexpr const char* missingFile = "Δεν στάλθηκε αρχείο.";
inline constexpr const char* notAnImage = "Το αρχείο δεν είναι έγκυρη εικόνα.";
inline constexpr const char* notAVideo = "Το αρχείο δεν είναι υποστηριζόμενο βίντεο.";
inline constexpr const char* imageTooLarge = "Η εικόνα έχει υπερβολικά μεγάλη ανάλυση.";
inline constexpr const char* invalidEdit = "Μη έγκυρη επεξεργασία φωτογραφίας.";
inline constexpr const char* videoNotEditable = "Τα βίντεο δεν περιστρέφονται ούτε περικόπτονται.";
inline constexpr const char* invalidField = "Μη έγκυρο πεδίο φόρμας.";
inline constexpr const char* invalidPhotoType = "Μη έγκυρος τύπος φωτογραφίας.";
// Default text for status 416.
inline constexpr const char* rangeNotSatisfiable = "Μη έγκυρο εύρος.";

inline constexpr const char* unknownDestination = "Δεν βρέθηκε αυτός ο προορισμός.";
inline constexpr const char* invalidPage = "Μη έγκυρη σελίδα αποτελεσμάτων.";
// Like the password text, this states its limits, here 1 to 14 days, so the text must change along
// with the range.
inline constexpr const char* invalidDays = "Οι μέρες του ταξιδιού πρέπει να είναι από 1 έως 14.";
inline constexpr const char* invalidTravelers = "Τα άτομα πρέπει να είναι από 1 έως 20.";
inline constexpr const char* invalidTransport = "Μη έγκυρο μέσο μετακίνησης.";
inline constexpr const char* invalidSeason = "Μη έγκυρη εποχή.";
inline constexpr const char* invalidPace = "Μη έγκυρος ρυθμός ταξιδιού.";
inline constexpr const char* ageNotConfirmed = "Χρειάζεται επιβεβαίωση ότι είσαι 18 ετών ή άνω.";
inline constexpr const char* unknownBeach =
    "Δεν βρέθηκε αυτή η παραλία στον προορισμό του ταξιδιού.";
inline constexpr const char* emptyMessage = "Γράψε ένα μήνυμα.";
inline constexpr const char* emptyDestination = "Γράψε το όνομα του προορισμού.";
inline constexpr const char* invalidFeedbackType = "Μη έγκυρο είδος σχολίου.";
inline constexpr const char* textTooLong = "Το κείμενο είναι πολύ μεγάλο.";
inline constexpr const char* tooManySubmissions =
    "Έστειλες πολλά μηνύματα σε λίγο χρόνο. Δοκίμασε ξανά αργότερα.";

} // namespace voyalto::messages
