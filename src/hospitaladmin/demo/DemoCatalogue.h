#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Fixed material the demo hospital is generated from.
namespace hospitaldb::demo {

struct Classification {
    const char* id;
    const char* name;
};

struct Form {
    QString description; // strength and dosage form
    double price;        // in-patient unit price in pesos
};

struct Generic {
    QString name;
    QString classification;
    bool regulated = false;
    bool labelPerUnit = false;
    bool seniorDiscount = true;
    bool supply = false;
    std::vector<Form> forms;
};

const std::vector<Classification>& classifications();
const std::vector<Generic>& formulary();
const QStringList& surnames();
const QStringList& maleNames();
const QStringList& femaleNames();
const QStringList& places();

} // namespace hospitaldb::demo
