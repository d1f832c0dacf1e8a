#pragma once

#include "hospitaladmin/demo/DemoModule.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// The base module's share of the demo hospital: its people, places, drugs, requests and stock card.
namespace hospitaldb::base {

void fillDemo(db::Connection& connection, DemoContext& demo);

} // namespace hospitaldb::base

// The steps that make it, and what they hand on to one another.
namespace hospitaldb::base::demo {

struct Ward {
    QString id;
    QString name;
    QStringList rooms;
};

struct Item {
    QString id;
    QString name;
    QString description;
    int genericId = 0;
    QString classification;
    double priceIn = 0;
    double unitCost = 0;
    bool active = true;
    bool regulated = false;
    bool supply = false;
    bool injectable = false;
};

struct Admission {
    QString id;
    QString hospNum;
    QString name; // "LASTNAME, FIRSTNAME M."
    QString stationId;
    QString roomId;
    QString doctorId;
    QDateTime admitted;
    QDateTime discharged; // invalid while in the hospital
    bool cleared = false; // cleared by the pharmacy for discharge
};

struct World {
    QString hospitalName;
    std::vector<Ward> wards;        // stations where patients stay
    QStringList requestingStations; // stations that send requests without keeping patients
    QStringList doctors;            // attending doctors (not the outside doctor)
    QStringList licensedDoctors;    // those of them with an S2 number (regulated drugs)
    QStringList nurses;             // employee numbers of nurses
    QStringList nurseNames;         // their names, in the same order
    QStringList pharmacists;        // employee numbers of the pharmacy
    QStringList dosages;
    std::vector<Item> items;
    QList<int> genericIds; // generics that products exist for
    std::vector<Admission> admitted;
    std::vector<Admission> discharged;
    std::vector<Admission> outPatients;
    // The out-patient of the README's walk, whose request is made apart from the others.
    Admission walkThroughOutPatient;
    qint64 nextHospNum = 0;
};

// Admission numbers: the current admissions come after kCurrentAdmissions; the past ones start
// after `first` and rise by 1 to `maxStep` each, ending below the current ones however long the
// history is (an AppError when it cannot).
constexpr qint64 kCurrentAdmissions = 2500000;
struct PastAdmissionNumbers {
    qint64 first;
    int maxStep;
};
PastAdmissionNumbers pastAdmissionNumbers(qint64 count);

// The barcode of the item numbered 10001 + serial: an EAN-13 with the Philippine prefix 480 and a
// valid check digit, different for every serial.
QString ean13(int serial);

// The earliest an out-patient visit of a day is made before the demo's hour: three hours.
constexpr qint64 kLongestVisit = 3 * 3600;

// Moment helpers.
QString iso(const QDateTime& moment);
QString isoDay(const QDate& day);
int shiftOf(const QDateTime& moment);

void makeHospital(db::Connection& connection, DemoContext& demo, World& world);
void makeStaff(db::Connection& connection, DemoContext& demo, World& world);
void makeDrugs(db::Connection& connection, DemoContext& demo, World& world);
void makePatients(db::Connection& connection, DemoContext& demo, World& world);
void makeRequests(db::Connection& connection, DemoContext& demo, World& world);
void makeCashSide(db::Connection& connection, DemoContext& demo, World& world);
void makeStockCard(db::Connection& connection, DemoContext& demo, World& world);

} // namespace hospitaldb::base::demo
