#pragma once

// Helpers of the tables of array cases of the contract tests.

#include "RO/RO.h"

#include <QString>
#include <QStringList>

#include <functional>

// What an operation raised ("raises <message>"), or what it answered.
inline QString ArrayOutcome(const std::function<QString()> &operation) {
    try {
        return operation();
    } catch (const EROException &e) {
        return QStringLiteral("raises ") + e.Message();
    }
}

// The capacities an array goes through as elements are appended one at a time.
inline QString CapacitySteps(TROStructArray &array, int appends) {
    QStringList steps;
    for (int i = 0; i < appends; ++i) {
        array.AddItem();
        if (steps.isEmpty() || steps.last() != QString::number(array.Capacity()))
            steps << QString::number(array.Capacity());
    }
    return steps.join(u' ');
}
