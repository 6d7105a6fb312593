#pragma once

#include <QString>

// The per-user folder where the app keeps its files (trip cache, queue, cookies, downloads).
// Created when missing; throws std::system_error when it cannot be had.
QString documentsDirectory();
