/*
 * Provides the fixed material of the demo hospital: drug classifications, a formulary kept as
 * compact text rows and parsed into Generic records, and lists of surnames, given names and
 * places. Each accessor builds its list in a function-local static on its first call and returns a
 * const reference to it, so the work is done once and the reference stays valid for the rest of
 * the program. formulary() splits each row on '|' into name, class code, flags and forms, then
 * splits the forms on ';' and each form on its last ':' into description and price. The class
 * codes are the ids that classifications() lists.
 */
#include "hospitaladmin/demo/DemoCatalogue.h"

// The demo hospital's formulary and the names its people are made of. Products are listed under
// their generic name, as a hospital formulary does.

namespace hospitaldb::demo {
namespace {

// "GENERIC|class|flags|form:unit price;form:unit price..." with flags P regulated (PDEA),
// L one label per unit, N no senior-citizen discount, S supply.
const char* const kFormulary[] = {
    "PARACETAMOL|ANAL||500mg tablet:2.50;250mg/5mL syrup 60mL:65.00;300mg/2mL "
    "ampule:38.00;120mg/5mL drops 15mL:72.00",
    "MORPHINE SULFATE|DANG|PL|10mg/mL ampule:185.00;30mg tablet:48.00",
    "DIAZEPAM|DANG|PL|10mg/2mL ampule:95.00;5mg tablet:12.00",
    "AMOXICILLIN|ANTI||500mg capsule:6.50;250mg/5mL suspension 60mL:95.00;125mg/5mL suspension "
    "60mL:78.00",
    "CEFUROXIME|ANTI|L|750mg vial:420.00;500mg tablet:58.00;1.5g vial:690.00",
    "CEFTRIAXONE|ANTI|L|1g vial:310.00;500mg vial:210.00",
    "MIDAZOLAM|DANG|PL|5mg/mL ampule 3mL:210.00;15mg/3mL ampule:320.00",
    "OMEPRAZOLE|GAST||20mg capsule:9.75;40mg vial:380.00",
    "LOSARTAN POTASSIUM|CARD||50mg tablet:14.00;100mg tablet:22.00",
    "AMLODIPINE BESILATE|CARD||5mg tablet:8.50;10mg tablet:12.25",
    "METFORMIN HCL|ENDO||500mg tablet:4.75;850mg tablet:6.25",
    "SODIUM CHLORIDE 0.9%|IVF|N|1L bottle:98.00;500mL bottle:78.00;100mL bottle:62.00",
    "LACTATED RINGER'S SOLUTION|IVF|N|1L bottle:105.00;500mL bottle:84.00",
    "D5 LACTATED RINGER'S|IVF|N|1L bottle:112.00",
    "D5 0.3% SODIUM CHLORIDE|IVF|N|500mL bottle:88.00;1L bottle:108.00",
    "TRAMADOL HCL|ANAL|L|50mg capsule:18.00;50mg/mL ampule 2mL:88.00",
    "KETOROLAC TROMETAMOL|ANAL|L|30mg/mL ampule:75.00;10mg tablet:15.00",
    "IBUPROFEN|ANAL||400mg tablet:5.50;100mg/5mL suspension 60mL:85.00;200mg tablet:3.75",
    "MEFENAMIC ACID|ANAL||500mg capsule:4.25;250mg capsule:3.00",
    "CELECOXIB|ANAL||200mg capsule:28.00",
    "NALBUPHINE HCL|DANG|PL|10mg/mL ampule:145.00",
    "PETHIDINE HCL|DANG|PL|50mg/mL ampule:160.00",
    "FENTANYL CITRATE|DANG|PL|50mcg/mL ampule 2mL:230.00",
    "PHENOBARBITAL|DANG|P|30mg tablet:6.00;60mg tablet:9.50;130mg/mL ampule:140.00",
    "ALPRAZOLAM|DANG|P|250mcg tablet:14.00;500mcg tablet:19.00",
    "CLONAZEPAM|DANG|P|2mg tablet:16.50",
    "KETAMINE HCL|DANG|PL|50mg/mL vial 10mL:520.00",
    "CO-AMOXICLAV|ANTI||625mg tablet:42.00;1g tablet:68.00;312.5mg/5mL suspension 70mL:390.00",
    "AZITHROMYCIN|ANTI||500mg tablet:65.00;200mg/5mL suspension 15mL:310.00",
    "CLARITHROMYCIN|ANTI||500mg tablet:54.00;250mg/5mL suspension 50mL:420.00",
    "CIPROFLOXACIN|ANTI||500mg tablet:12.50;200mg/100mL IV bottle:280.00",
    "LEVOFLOXACIN|ANTI||500mg tablet:38.00;750mg tablet:52.00;500mg/100mL IV bottle:650.00",
    "CEFALEXIN|ANTI||500mg capsule:11.00;250mg/5mL suspension 60mL:120.00",
    "CEFAZOLIN|ANTI|L|1g vial:160.00",
    "CEFIXIME|ANTI||200mg capsule:45.00;100mg/5mL suspension 30mL:265.00",
    "AMPICILLIN|ANTI|L|500mg vial:48.00;1g vial:72.00;500mg capsule:9.00",
    "AMPICILLIN-SULBACTAM|ANTI|L|1.5g vial:320.00;750mg vial:215.00",
    "PIPERACILLIN-TAZOBACTAM|ANTI|L|4.5g vial:890.00",
    "MEROPENEM|ANTI|L|1g vial:1450.00;500mg vial:880.00",
    "GENTAMICIN|ANTI|L|80mg/2mL ampule:28.00",
    "AMIKACIN|ANTI|L|250mg/mL vial 2mL:145.00",
    "METRONIDAZOLE|ANTI||500mg tablet:4.50;500mg/100mL IV bottle:98.00;125mg/5mL suspension "
    "60mL:88.00",
    "CLINDAMYCIN|ANTI||300mg capsule:22.00;150mg/mL ampule 2mL:195.00",
    "VANCOMYCIN|ANTI|L|500mg vial:520.00;1g vial:890.00",
    "COTRIMOXAZOLE|ANTI||800/160mg tablet:6.75;200/40mg/5mL suspension 60mL:68.00",
    "DOXYCYCLINE|ANTI||100mg capsule:8.00",
    "NITROFURANTOIN|ANTI||100mg capsule:15.50",
    "FLUCONAZOLE|ANTI||150mg capsule:48.00;200mg/100mL IV bottle:740.00",
    "ACICLOVIR|ANTI||400mg tablet:14.00;800mg tablet:25.00",
    "OSELTAMIVIR|ANTI||75mg capsule:118.00",
    "ISONIAZID|ANTI||300mg tablet:3.25",
    "RIFAMPICIN|ANTI||450mg capsule:9.75",
    "METOPROLOL TARTRATE|CARD||50mg tablet:5.25;100mg tablet:7.75",
    "CARVEDILOL|CARD||6.25mg tablet:11.00;25mg tablet:19.50",
    "ATENOLOL|CARD||50mg tablet:4.75",
    "CAPTOPRIL|CARD||25mg tablet:4.25",
    "ENALAPRIL MALEATE|CARD||5mg tablet:6.50;20mg tablet:11.25",
    "VALSARTAN|CARD||80mg tablet:24.00;160mg tablet:32.00",
    "TELMISARTAN|CARD||40mg tablet:26.00;80mg tablet:34.00",
    "NIFEDIPINE|CARD||30mg extended-release tablet:21.00;10mg capsule:7.50",
    "HYDRALAZINE|CARD|L|20mg/mL ampule:165.00;25mg tablet:8.25",
    "CLONIDINE|CARD||75mcg tablet:8.75;150mcg tablet:12.00",
    "ISOSORBIDE MONONITRATE|CARD||30mg tablet:13.50;60mg tablet:18.00",
    "ISOSORBIDE DINITRATE|CARD||5mg sublingual tablet:6.50",
    "FUROSEMIDE|CARD|L|20mg/2mL ampule:22.00;40mg tablet:3.75",
    "SPIRONOLACTONE|CARD||25mg tablet:9.25;50mg tablet:14.75",
    "HYDROCHLOROTHIAZIDE|CARD||12.5mg tablet:3.50;25mg tablet:4.50",
    "DIGOXIN|CARD||250mcg tablet:6.25;500mcg/2mL ampule:125.00",
    "AMIODARONE|CARD|L|200mg tablet:24.50;150mg/3mL ampule:215.00",
    "ATORVASTATIN|CARD||20mg tablet:16.00;40mg tablet:24.00;80mg tablet:36.00",
    "ROSUVASTATIN|CARD||10mg tablet:28.00;20mg tablet:38.00",
    "SIMVASTATIN|CARD||20mg tablet:9.50;40mg tablet:13.75",
    "TRIMETAZIDINE|CARD||35mg modified-release tablet:18.50",
    "DOPAMINE HCL|CARD|L|200mg/5mL ampule:240.00",
    "DOBUTAMINE|CARD|L|250mg/20mL vial:520.00",
    "NOREPINEPHRINE|CARD|L|4mg/4mL ampule:380.00",
    "EPINEPHRINE|CARD|L|1mg/mL ampule:48.00",
    "ATROPINE SULFATE|CARD|L|1mg/mL ampule:35.00",
    "SALBUTAMOL|RESP||2.5mg/2.5mL nebule:22.00;2mg tablet:2.75;2mg/5mL syrup 60mL:58.00;100mcg "
    "inhaler 200 doses:395.00",
    "IPRATROPIUM + SALBUTAMOL|RESP||500mcg/2.5mg nebule:36.00",
    "BUDESONIDE|RESP||500mcg/2mL nebule:98.00",
    "FLUTICASONE + SALMETEROL|RESP||250/25mcg inhaler 120 doses:1450.00",
    "MONTELUKAST|RESP||10mg tablet:38.00;4mg chewable tablet:32.00",
    "AMBROXOL|RESP||30mg tablet:5.25;15mg/5mL syrup 60mL:78.00;6mg/mL drops 15mL:88.00",
    "CARBOCISTEINE|RESP||500mg capsule:6.75;250mg/5mL syrup 60mL:84.00",
    "N-ACETYLCYSTEINE|RESP||600mg effervescent tablet:22.00;100mg sachet:12.00",
    "CETIRIZINE|RESP||10mg tablet:5.50;5mg/5mL syrup 60mL:82.00",
    "LORATADINE|RESP||10mg tablet:6.25;5mg/5mL syrup 60mL:92.00",
    "DIPHENHYDRAMINE|RESP|L|50mg/mL ampule:45.00;50mg capsule:4.75",
    "AMINOPHYLLINE|RESP|L|25mg/mL ampule 10mL:58.00",
    "RANITIDINE|GAST||150mg tablet:6.50;50mg/2mL ampule:42.00",
    "ESOMEPRAZOLE|GAST||40mg tablet:42.00;40mg vial:520.00",
    "PANTOPRAZOLE|GAST||40mg tablet:36.00;40mg vial:450.00",
    "METOCLOPRAMIDE|GAST|L|10mg tablet:4.50;10mg/2mL ampule:28.00",
    "DOMPERIDONE|GAST||10mg tablet:7.25;5mg/5mL suspension 60mL:95.00",
    "ONDANSETRON|GAST|L|4mg/2mL ampule:95.00;8mg tablet:42.00",
    "HYOSCINE N-BUTYLBROMIDE|GAST|L|10mg tablet:9.50;20mg/mL ampule:68.00",
    "LOPERAMIDE|GAST||2mg capsule:4.25",
    "ORAL REHYDRATION SALTS|GAST|N|sachet 20.5g:14.00",
    "LACTULOSE|GAST||3.35g/5mL syrup 120mL:310.00",
    "BISACODYL|GAST||5mg tablet:3.75;10mg suppository:32.00",
    "ALUMINUM + MAGNESIUM HYDROXIDE|GAST||suspension 120mL:115.00;chewable tablet:5.50",
    "SUCRALFATE|GAST||1g tablet:16.50",
    "GLICLAZIDE|ENDO||80mg tablet:7.25;30mg modified-release tablet:14.50",
    "GLIMEPIRIDE|ENDO||2mg tablet:12.50",
    "SITAGLIPTIN|ENDO||100mg tablet:58.00",
    "INSULIN REGULAR HUMAN|ENDO|L|100 IU/mL vial 10mL:680.00",
    "INSULIN ISOPHANE HUMAN|ENDO|L|100 IU/mL vial 10mL:690.00",
    "INSULIN GLARGINE|ENDO|L|100 IU/mL prefilled pen 3mL:1250.00",
    "LEVOTHYROXINE|ENDO||50mcg tablet:7.50;100mcg tablet:9.25",
    "METHIMAZOLE|ENDO||5mg tablet:8.75",
    "PREDNISONE|ENDO||5mg tablet:2.75;20mg tablet:6.25",
    "DEXAMETHASONE|ENDO|L|4mg/mL ampule:32.00;500mcg tablet:2.25",
    "HYDROCORTISONE SODIUM SUCCINATE|ENDO|L|100mg vial:180.00;250mg vial:320.00",
    "METHYLPREDNISOLONE|ENDO|L|500mg vial:980.00;16mg tablet:28.00;4mg tablet:11.00",
    "CARBAMAZEPINE|CNS||200mg tablet:8.50",
    "PHENYTOIN SODIUM|CNS|L|100mg capsule:8.25;50mg/mL ampule 2mL:115.00",
    "LEVETIRACETAM|CNS||500mg tablet:42.00",
    "VALPROIC ACID|CNS||250mg capsule:18.50;250mg/5mL syrup 120mL:420.00",
    "CITICOLINE|CNS|L|500mg tablet:42.00;250mg/2mL ampule:210.00",
    "HALOPERIDOL|CNS|L|5mg tablet:6.25;5mg/mL ampule:85.00",
    "SERTRALINE|CNS||50mg tablet:28.00",
    "BETAHISTINE|CNS||16mg tablet:14.50",
    "PARACETAMOL + ORPHENADRINE|ANAL||650/50mg tablet:11.25",
    "NAPROXEN SODIUM|ANAL||550mg tablet:12.25",
    "DICLOFENAC SODIUM|ANAL|L|50mg tablet:4.75;75mg/3mL ampule:48.00",
    "COLCHICINE|ANAL||500mcg tablet:5.75",
    "ALLOPURINOL|ANAL||100mg tablet:3.25;300mg tablet:6.50",
    "ENOXAPARIN|HEMA|L|40mg/0.4mL prefilled syringe:520.00;60mg/0.6mL prefilled syringe:640.00",
    "HEPARIN SODIUM|HEMA|L|5000 IU/mL vial 5mL:380.00",
    "WARFARIN|HEMA||5mg tablet:12.50",
    "CLOPIDOGREL|HEMA||75mg tablet:22.00",
    "ASPIRIN|HEMA||80mg tablet:1.75;325mg tablet:2.50",
    "TRANEXAMIC ACID|HEMA|L|500mg capsule:24.00;100mg/mL ampule 5mL:95.00",
    "VITAMIN K1 (PHYTOMENADIONE)|HEMA|L|10mg/mL ampule:58.00;1mg/0.5mL ampule:42.00",
    "FERROUS SULFATE|VITA|N|325mg tablet:2.25",
    "FOLIC ACID|VITA|N|5mg tablet:1.75",
    "CALCIUM CARBONATE|VITA|N|500mg tablet:4.50",
    "VITAMIN B COMPLEX|VITA|N|tablet:3.75;ampule 3mL:38.00",
    "ASCORBIC ACID|VITA|N|500mg tablet:2.50;100mg/5mL syrup 120mL:95.00",
    "MULTIVITAMINS|VITA|N|capsule:4.25;syrup 120mL:135.00;drops 15mL:110.00",
    "ZINC SULFATE|VITA|N|20mg/5mL syrup 60mL:78.00",
    "POTASSIUM CHLORIDE|IVF|L|40mEq/20mL ampule:62.00;750mg tablet:6.25",
    "SODIUM BICARBONATE|IVF|L|8.4% ampule 50mL:185.00",
    "CALCIUM GLUCONATE|IVF|L|10% ampule 10mL:75.00",
    "MAGNESIUM SULFATE|OBGY|L|50% ampule 2mL:55.00",
    "D50 WATER|IVF|L|50mL vial:68.00",
    "D5 WATER|IVF|N|1L bottle:96.00;500mL bottle:76.00",
    "OXYTOCIN|OBGY|L|10 IU/mL ampule:48.00",
    "METHYLERGOMETRINE|OBGY|L|200mcg/mL ampule:62.00;125mcg tablet:14.00",
    "ISOXSUPRINE|OBGY|L|10mg tablet:12.50;5mg/mL ampule 2mL:98.00",
    "DYDROGESTERONE|OBGY||10mg tablet:58.00",
    "MISOPROSTOL|OBGY||200mcg tablet:38.00",
    "LIDOCAINE HCL|ANES|L|2% vial 50mL:145.00;2% ampule 5mL:35.00;2% jelly 30g:165.00",
    "BUPIVACAINE|ANES|L|0.5% heavy ampule 4mL:195.00",
    "PROPOFOL|ANES|L|10mg/mL ampule 20mL:285.00",
    "SEVOFLURANE|ANES|L|liquid for inhalation 250mL:6800.00",
    "ROCURONIUM|ANES|L|10mg/mL vial 5mL:365.00",
    "NEOSTIGMINE|ANES|L|500mcg/mL ampule:68.00",
    "SILVER SULFADIAZINE|DERM||1% cream 25g:165.00",
    "MUPIROCIN|DERM||2% ointment 15g:295.00",
    "HYDROCORTISONE|DERM||1% cream 15g:98.00",
    "CLOTRIMAZOLE|DERM||1% cream 20g:88.00;100mg vaginal tablet:24.00",
    "POVIDONE-IODINE|DERM|N|10% solution 120mL:135.00;10% solution 1L:520.00",
    "TOBRAMYCIN|OPHT||0.3% eye drops 5mL:285.00",
    "TOBRAMYCIN + DEXAMETHASONE|OPHT||eye drops 5mL:395.00",
    "ARTIFICIAL TEARS|OPHT|N|eye drops 15mL:165.00",
    "OFLOXACIN|OPHT||0.3% ear drops 5mL:240.00",
    "DISPOSABLE SYRINGE|MEDS|NS|1mL with needle:8.00;3mL with needle:7.50;5mL with "
    "needle:8.50;10mL with needle:11.00",
    "IV CANNULA|MEDS|NS|gauge 18:75.00;gauge 20:75.00;gauge 22:75.00;gauge 24:78.00",
    "MACRODRIP IV SET|MEDS|NS|adult:85.00",
    "MICRODRIP IV SET|MEDS|NS|pediatric:95.00",
    "SURGICAL GLOVES|MEDS|NS|sterile size 7:28.00;sterile size 7.5:28.00",
    "EXAMINATION GLOVES|MEDS|NS|latex medium pair:7.00",
    "FOLEY CATHETER|MEDS|NS|2-way fr 16:145.00;2-way fr 18:145.00",
    "URINE BAG|MEDS|NS|2000mL:65.00",
    "GAUZE PAD|MEDS|NS|sterile 4x4 pack of 10:45.00",
    "ALCOHOL 70%|MEDS|NS|isopropyl 500mL:95.00",
    "NASOGASTRIC TUBE|MEDS|NS|fr 16:68.00",
    "MICROPORE TAPE|MEDS|NS|1 inch roll:55.00",
    "OXYGEN NASAL CANNULA|MEDS|NS|adult:58.00",
    "NEBULIZER KIT|MEDS|NS|adult with mask:185.00",
    "HERBAL COUGH SYRUP (PATIENT'S OWN)|OUTM|N|bottle 60mL:0.00",
    "LAGUNDI (PATIENT'S OWN)|OUTM|N|600mg tablet:0.00",
    "SAMBONG (PATIENT'S OWN)|OUTM|N|500mg tablet:0.00",
    "INSULIN PEN (PATIENT'S OWN)|OUTM|N|prefilled pen:0.00",
    "MAINTENANCE MEDICINE (PATIENT'S OWN)|OUTM|N|tablet:0.00",
};

} // namespace

// Returns each classification code with its display name. The ids are the codes used in the second
// field of the kFormulary rows, and each code found there appears here once, so a Generic's
// classification can be looked up in this list. Both fields point at string literals, which live
// for the whole program, so the entries own nothing.
const std::vector<Classification>& classifications() {
    // Initialised on the first call only; the language guarantees that this initialisation runs
    // once, even if several threads call at the same time.
    static const std::vector<Classification> list = {
        {"ANTI", "Anti-infectives"},
        {"ANAL", "Analgesics and Anti-inflammatory"},
        {"CARD", "Cardiovascular"},
        {"RESP", "Respiratory"},
        {"GAST", "Gastrointestinal"},
        {"ENDO", "Endocrine and Hormones"},
        {"CNS", "Central Nervous System"},
        {"DANG", "Dangerous Drugs"},
        {"IVF", "IV Fluids and Electrolytes"},
        {"VITA", "Vitamins and Minerals"},
        {"HEMA", "Blood and Anticoagulants"},
        {"OBGY", "Obstetrics and Gynecology"},
        {"ANES", "Anesthetics"},
        {"DERM", "Dermatologicals"},
        {"OPHT", "Eye and Ear Preparations"},
        {"MEDS", "Medical Supplies"},
        {"OUTM", "Outside Meds"},
    };
    // The reference stays valid after return because the list is static.
    return list;
}

// Returns the formulary as Generic records, one per kFormulary row and in the same order, each
// with its forms in the order they are written.
const std::vector<Generic>& formulary() {
    // The lambda runs only to initialise the static, so kFormulary is parsed once. Each row must
    // have at least four '|'-separated fields, because parts.at(3) is read without a check.
    static const std::vector<Generic> list = [] {
        std::vector<Generic> out;
        // Adjacent string literals are joined into one by the language, so a row written across
        // two source lines is still a single row here.
        for (const char* line : kFormulary) {
            // For example, 'MORPHINE SULFATE|DANG|PL|10mg/mL ampule:185.00;30mg tablet:48.00'
            // splits into the name, 'DANG', 'PL' and the form list. No field may itself contain
            // '|'.
            const QStringList parts = QString::fromUtf8(line).split(QLatin1Char('|'));
            // The defaults hold until the flags are read: not regulated, no per-unit label, senior
            // discount on, not a supply.
            Generic g;
            g.name = parts.at(0);
            // Holds the class code, such as 'DANG', not the display name from classifications().
            g.classification = parts.at(1);
            // Each flag is tested as a letter anywhere in the field, so their order does not
            // matter and 'PL' sets both regulated and labelPerUnit. The test is case-sensitive, so
            // a lowercase letter sets nothing.
            g.regulated = parts.at(2).contains(QLatin1Char('P'));
            g.labelPerUnit = parts.at(2).contains(QLatin1Char('L'));
            // Inverted: the discount stays on unless 'N' appears. An empty flags field, as on
            // PARACETAMOL, leaves it true, while 'NS' on the supply rows turns it off.
            g.seniorDiscount = !parts.at(2).contains(QLatin1Char('N'));
            // In this table 'S' appears only together with 'N', on the medical supplies, so every
            // supply also lacks the senior discount.
            g.supply = parts.at(2).contains(QLatin1Char('S'));
            // One Form is made per ';'-separated entry, so a row with three entries gives three
            // forms in that order.
            for (const QString& form : parts.at(3).split(QLatin1Char(';'))) {
                // The last colon splits the description from the price, so any colon inside a
                // description stays in the description.
                const int colon = form.lastIndexOf(QLatin1Char(':'));
                g.forms.push_back({form.left(colon), form.mid(colon + 1).toDouble()});
            }
            // Moved rather than copied, so the name and the form vector are not duplicated.
            out.push_back(std::move(g));
        }
        // The lambda's local vector becomes the static list.
        return out;
    }();
    return list;
}

// Entries are uppercase and some hold two words, such as 'DELA CRUZ', so a surname cannot be
// assumed to be a single token.
const QStringList& surnames() {
    // Built once on the first call, like the other lists here. QStringList is implicitly shared,
    // so a caller that copies the returned list shares its storage until one side modifies it.
    static const QStringList list = {
        "DELA CRUZ", "SANTOS",    "REYES",   "GARCIA",     "MENDOZA",   "TORRES",    "TOMAS",
        "ANDRADA",   "CASTILLO",  "FLORES",  "VILLANUEVA", "RAMOS",     "CASTRO",    "RIVERA",
        "AQUINO",    "NAVARRO",   "SALAZAR", "MERCADO",    "AGUILAR",   "BAUTISTA",  "DE LEON",
        "GONZALES",  "MANALO",    "PASCUAL", "SORIANO",    "DIZON",     "VALDEZ",    "MACARAEG",
        "CABRERA",   "OCAMPO",    "LAGMAN",  "SISON",      "DOMINGO",   "FERNANDEZ", "PANGILINAN",
        "ESGUERRA",  "MAGBANUA",  "TAN",     "LIM",        "CRUZ",      "DAVID",     "MIRANDA",
        "ROXAS",     "BERNARDO",  "LOPEZ",   "JIMENEZ",    "ESPIRITU",  "PADILLA",   "GUEVARRA",
        "ILAGAN",    "SAMSON",    "CORPUZ",  "MALONZO",    "VILLAREAL", "DUMLAO",    "BALTAZAR",
        "ROSALES",   "TOLENTINO", "ABAD",    "PINEDA",
    };
    return list;
}

// Given names for men; like the surnames they are uppercase, and some are two words, such as 'MARK
// ANTHONY'.
const QStringList& maleNames() {
    static const QStringList list = {
        "JOSE",      "JUAN",       "ANTONIO", "RODRIGO", "EDUARDO",  "RAMON",
        "MARIO",     "ROLANDO",    "ERNESTO", "ARNEL",   "JOMAR",    "MARK ANTHONY",
        "JOHN PAUL", "KRISTOFFER", "NOEL",    "DANILO",  "REYNALDO", "ROMEO",
        "VIRGILIO",  "BENJAMIN",   "CARLO",   "PAOLO",   "RAFAEL",   "GABRIEL",
        "MIGUEL",    "ANGELO",     "JERICHO", "RENATO",  "FELIPE",   "TEODORO",
    };
    return list;
}

// Given names for women, also uppercase, with two-word entries such as 'MARY JANE'.
const QStringList& femaleNames() {
    static const QStringList list = {
        "MARIA",    "ANA",      "ROSARIO", "TERESITA",   "LOURDES",   "CORAZON",
        "ELENA",    "MARICEL",  "JOCELYN", "CRISTINA",   "MARY JANE", "KATHERINE",
        "PRINCESS", "ANGELICA", "RHEA",    "LIZA",       "CARMELITA", "NORMA",
        "ESTRELLA", "REMEDIOS", "JULIETA", "SHERYL",     "MAY ANN",   "PATRICIA",
        "ISABEL",   "CAMILLE",  "JASMINE", "FLORDELIZA", "MILAGROS",  "AURORA",
    };
    return list;
}

// Comma-separated addresses in mixed case, unlike the uppercase name lists.
const QStringList& places() {
    static const QStringList list = {
        "Brgy. San Isidro, Tarlac City",       "Brgy. Poblacion, Capas, Tarlac",
        "Brgy. Sto. Cristo, Tarlac City",      "Brgy. San Vicente, Concepcion, Tarlac",
        "Brgy. Maliwalo, Tarlac City",         "Brgy. San Roque, Paniqui, Tarlac",
        "Brgy. Sta. Rosa, Gerona, Tarlac",     "Brgy. Cut-cut, Tarlac City",
        "Brgy. Matatalaib, Tarlac City",       "Brgy. Dolores, Capas, Tarlac",
        "Brgy. San Nicolas, Victoria, Tarlac", "Brgy. Balibago, Angeles City, Pampanga",
    };
    return list;
}

} // namespace hospitaldb::demo
