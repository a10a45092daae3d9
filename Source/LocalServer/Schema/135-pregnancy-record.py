#!/usr/bin/env python3
"""Writes 135-pregnancy-record.sql, the ten tables of the pregnancy record, from the layout below.

The layout follows the paper antepartum and postpartum record, section by section; the tables
keep the column names and widths the clients know. Run it after changing the layout and read the
script it writes before committing both:

    python3 Source/LocalServer/Schema/135-pregnancy-record.py

Column kinds: key (the row's own GUID text), pregnancy (the pregnancy the row belongs to),
patient, text N (at most N characters, kept in the declared type so that the data tables offer
the width), memo, int, float, date, datetime (a signature's moment), check ("T", "F" or NULL for
not answered) and code (a one-letter code of a value list).
"""

import os
import textwrap

SECTIONS = ("CHPRGNCY1", "CHPRGNCY2", "CHPRGNCY3", "CHPRGNCY4", "CHPRGNCY5", "CHPRGNCYPOST1",
            "CHPRGNCYPOST2")


def cols(kind, *names):
    return [(name, kind) for name in names]


def pregnancy():
    return cols("key", "PREGNANCYID") + cols("patient", "PATIENTID") + cols(
        "date", "ESTIMATEDDELIVERYDATE", "ACTUALDELIVERYDATE") + cols("int", "LENGTHOFLABOR") + cols(
        "code", "SEX", "DELIVERYTYPE", "ANESTHESIA") + cols("text 50", "PLACEOFDELIVERY") + cols(
        "check", "PRETERMLABOR") + cols("memo", "PREGNANCYCOMMENTS") + cols(
        "float", "GAWEEKS", "BIRTHWEIGHT") + cols("int", "DOCTORID", "LOCATIONID") + cols(
        "check", "PASTINFOONLY", "RECORDDELETED") + cols("text 30", "DELIVEREDBY", "BABYSNAME") + cols(
        "code", "LABOR") + cols("check", "TUBALSTERILIZATION", "DISCHARGED")


MEDICAL_HISTORY = ("DIABETES", "HYPERTENSION", "HEARTDISEASE", "AUTOIMMUNEDISORDER", "UTI",
                   "NEUROLOGIC", "PSYCHIATRIC", "DEPRESSION", "HEPATITIS", "VARICOSITIES",
                   "THYROIDDYSFUNCTION", "TRAUMA", "BLOODTRANSFUSION", "DRH", "PULMONARY",
                   "SEASONALALLERGIES", "DRUGALLERGIES", "BREAST", "GYNSURGERY", "OPERATIONS",
                   "ANESTHETICCOMP", "HISABNPAP", "UTERINEANOMALY", "INFERTILITY", "FAMILYHISTORY",
                   "OTHER")


def history():
    result = cols("pregnancy", "PREGNANCYID") + cols("date", "FINALEDD") + cols(
        "text 50", "NEWBORNPHYSICIAN", "REFERREDBY", "PRIMARYPROVIDER") + cols(
        "text 15", "PATIENTRACE", "EDUCATION", "PATIENTLANGUAGE") + cols(
        "text 40", "HUSBAND", "FATHER") + cols("text 10", "HUSBANDPHONE", "FATHERPHONE") + cols(
        "text 20", "OCCUPATION") + cols(
        "int", "BIRTHSTOTALPREG", "BIRTHSFULLTERM", "BIRTHSPREMATURE", "BIRTHSABINDUCED",
        "BIRTHSABSPONTANEOUS", "BIRTHSECTOPICS", "BIRTHSMULTIPLEBIRTHS", "BIRTHSLIVING") + cols(
        "code", "MHLMP") + cols("date", "MHLMPFINALDATE") + cols("check", "MHLMPNORMALAMOUNT") + cols(
        "date", "MHPRIORMENSES", "MHHCG") + cols("check", "MHMENSESMONTHLY", "MHONBCPATCONCEPT") + cols(
        "int", "MHFREQUENCY", "MHMENARCHE")
    result += cols("check", *("DH" + item for item in MEDICAL_HISTORY))
    for habit in ("TOBACCO", "ALCOHOL", "DRUGS"):
        result += cols("int", *("DH%s%s" % (habit, when) for when in ("PREPREG", "PREG", "YEARS")))
    return result + cols("memo", "DHCOMMENTS1", "GENCOMMENTS") + cols("date", "DATEFIRSTSEEN")


GENETIC_SCREENING = ("PATIENTOVER35", "THALASSEMIA", "NEURALTUBEDEFECT", "CONGENITALHEARTDEFECT",
                     "DOWNSYNDROME", "TAYSACHS", "CANAVANDISEASE", "SICKLECELLDISEASE", "HEMOPHILIA",
                     "MUSCULARDYSTROPHY", "CYSTICFIBROSIS", "HUNTINGTONSCHOREA",
                     "MENTALRETARDATION", "TESTEDFRAGILEX", "OTHERINHERITED", "MATERNALMETABOLIC",
                     "PATIENTCHILDDEFECT", "RECURRENTLOSS", "MEDICATIONS", "OTHER")
EXAM_FINDINGS = ("HEENT", "FUNDI", "TEETH", "THYROID", "BREASTS", "LUNGS", "HEART", "ABDOMEN",
                 "EXTREMITIES", "SKIN", "LYMPHNODES", "RECTUM")


def screening():
    result = cols("pregnancy", "PREGNANCYID") + cols("memo", "SYMPTOMSSINCELMP")
    result += cols("check", *("GS" + item for item in GENETIC_SCREENING))
    result += cols("memo", "GSCOMMENTS") + cols(
        "check", "IHEXPOSEDTOTB", "IHGENITALHERPES", "IHRASH", "IHHISTORYOFSTD", "IHOTHER") + cols(
        "memo", "IHCOMMENTS") + cols("date", "PEDATE") + cols("int", "PEHEIGHT", "PEBPSYS", "PEBPDIA")
    result += cols("code", *("PE" + item for item in EXAM_FINDINGS))
    for organ, findings in (("VULVA", ("NORMAL", "CONDYLOMA", "LESIONS")),
                            ("VAGINA", ("NORMAL", "INFLAMMATION", "DISCHARGE")),
                            ("CERVIX", ("NORMAL", "INFLAMMATION", "LESIONS"))):
        result += cols("check", *("PE%s%s" % (organ, finding) for finding in findings))
    return result + cols("int", "PEUTERUSSIZE") + cols("check", "PEUTERUSFIBROIDS") + cols(
        "code", "PEADNEXA", "PEDIAGCONJUGATE") + cols("int", "PEDIAGCONJUGATECM") + cols(
        "code", "PESPINES") + cols(
        "check", "PESACRUMCONCAVE", "PESACRUMSTRAIGHT", "PESACRUMANTERIOR") + cols(
        "code", "PESUBPUBICARCH", "PEGYNECOIDPELVICTYPE") + cols("memo", "PECOMMENTS") + cols(
        "int", "GSIHSIGNEDUSERID") + cols("datetime", "GSIHSIGNEDDATETIME") + cols(
        "int", "PESIGNEDUSERID") + cols("datetime", "PESIGNEDDATETIME")


def dating():
    result = cols("pregnancy", "PREGNANCYID") + cols("int", "PREPREGNANCYWEIGHT") + cols(
        "check", "LATEXALLERGY", "BLOODTRANSFUSION", "ANESTHESIAPLANNED") + cols(
        "text 15", "DRUGALLERGY")
    result += cols("text 50", *("PROBLEM%d" % n for n in range(1, 7)))
    result += cols("text 30", *("MED%d" % n for n in range(1, 7)))
    result += cols("date", *("MEDSTART%d" % n for n in range(1, 7)))
    result += cols("date", *("MEDEND%d" % n for n in range(1, 7)))
    return result + cols("memo", "PREGPROBLEMS", "PREGCOMMENTS") + cols(
        "date", "ECLMP", "ECLMPEDD", "ECINITIALEXAM") + cols("int", "ECINITIALEXAMWKS") + cols(
        "date", "ECINITIALEXAMEDD", "ECULTRASOUND") + cols("int", "ECULTRASOUNDWKS") + cols(
        "date", "ECULTRASOUNDEDD", "ECINITIALEDD") + cols("text 10", "ECINITIALEDBY") + cols(
        "date", "EUQUICKENING", "EU22WKS", "EUFUNDAL", "EU20WKS", "EUULTRASOUND") + cols(
        "int", "EUULTRASOUNDWKS") + cols("date", "EUULTRASOUNDEDD", "EUFINALEDD") + cols(
        "text 10", "EUINITIALEDBY")


# Each test: its prefix and its result columns; every test also has <prefix>DATE and <prefix>REV.
LAB_TESTS = (
    ("ILBLOODTYPE", cols("code", "ILBLOODTYPERES", "ILBLOODTYPESIGN")),
    ("ILDTYPE", cols("text 15", "ILDTYPERES")),
    ("ILANTIBODY", cols("text 15", "ILANTIBODYRES")),
    ("ILHCTHGB", cols("float", "ILHCTHGBRESHCT", "ILHCTHGBRESHGB")),
    ("ILPAPTEST", cols("text 15", "ILPAPTESTRESOTHER") + cols("code", "ILPAPTESTRES")),
    ("ILRUBELLA", cols("text 15", "ILRUBELLARES")),
    ("ILVDRL", cols("text 15", "ILVDRLRES")),
    ("ILURINE", cols("text 15", "ILURINERES")),
    ("ILHBSAG", cols("text 15", "ILHBSAGRES")),
    ("ILHIV", cols("code", "ILHIVRES")),
    ("OLHGB", cols("code", "OLHGBRES")),
    ("OLPPD", cols("text 15", "OLPPDRES")),
    ("OLCHLAMYDIA", cols("text 15", "OLCHLAMYDIARES")),
    ("OLGONORRHEA", cols("text 15", "OLGONORRHEARES")),
    ("OLGENETIC", cols("text 15", "OLGENETICRES")),
    ("OLOTHER", cols("text 15", "OLOTHERRES")),
    ("W8ULTRASOUND", cols("text 15", "W8ULTRASOUNDRES")),
    ("W8MSAFP", cols("text 15", "W8MSAFPRES")),
    ("W8AMINIO", cols("text 15", "W8AMINIORES")),
    ("W8KARYOTYPE", cols("text 15", "W8KARYOTYPERESOTHER") + cols("code", "W8KARYOTYPERES")),
    ("W8AMNIOTIC", cols("code", "W8AMNIOTICRES")),
    ("W24HCTHGB", cols("float", "W24HCTHGBRESHCT", "W24HCTHGBRESHGB")),
    ("W24DIABETES", cols("text 15", "W24DIABETESRES")),
    ("W24GTT", cols("text 15", "W24GTTRESFBS", "W24GTTRES1HOUR", "W24GTTRES2HOUR",
                    "W24GTTRES3HOUR")),
    ("W24DANTIBODY", cols("text 15", "W24DANTIBODYRES")),
    ("W24RHIG", cols("text 15", "W24RHIGRES")),
    ("W32HCTHGB", cols("float", "W32HCTHGBRESHCT", "W32HCTHGBRESHGB")),
    ("W32ULTRASOUND", cols("text 15", "W32ULTRASOUNDRES")),
    ("W32VDRL", cols("text 15", "W32VDRLRES")),
    ("W32GONORRHEA", cols("text 15", "W32GONORRHEARES")),
    ("W32CHLAMYDIA", cols("text 15", "W32CHLAMYDIARES")),
    ("W32GROUPB", cols("text 15", "W32GROUPBRES")),
)


def labs():
    result = cols("pregnancy", "PREGNANCYID")
    for prefix, results in LAB_TESTS:
        result += cols("date", prefix + "DATE") + results + cols("text 3", prefix + "REV")
    return result + cols("memo", "LABCOMMENTS") + cols("int", "SIGNEDUSERID") + cols(
        "datetime", "SIGNEDDATETIME")


EDUCATION = (
    "FTHIV", "FTRISKFACTORS", "FTCOURSEOFCARE", "FTNUTRITION", "FTTOXOPLASMOSIS",
    "FTSEXUALACTIVITY", "FTEXERCISE", "FTWORKHAZ", "FTTRAVEL", "FTTOBACCO", "FTALCOHOL",
    "FTILLICITDRUGS", "FTMEDICATIONS", "FTULTRASOUND", "FTDOMESTICVIOLENCE", "FTSEATBELTUSE",
    "FTCLASSES",
    "STPRETERMLABOR", "STABNORMALLABS", "STFLUVACCINE", "STPEDIATRICIAN", "STPOSTPARTUM",
    "TTANESTHESIA", "TTFETALMOVEMENT", "TTLABORSIGNS", "TTVBAC", "TTHYPERTENSION", "TTPOSTTERM",
    "TTCIRCUMCISION", "TTBREASTFEEDING", "TTPOSTDEPR", "TTNEWBORNCARSEAT", "TTFAMILYLEAVE")


def education():
    result = cols("pregnancy", "PREGNANCYID")
    for item in EDUCATION:
        result += cols("date", item + "DATE") + cols("text 15", item + "NFD")
    return result + cols("memo", "PREGREQUESTS") + cols("date", "TUBALSTERCONSENTDATE") + cols(
        "text 3", "TUBALSTERCONSENTINIT") + cols("date", "HANDPHOSPITALDATE") + cols(
        "text 3", "HANDPHOSPITALINIT")


def postpartum1():
    return cols("pregnancy", "PREGNANCYID") + cols("date", "DISCHARGEDATE") + cols(
        "check", "DELVAGINAL", "DELVAGINALSVD", "DELVAGINALVACUUM", "DELVAGINALFORCEPS",
        "DELVAGINALEPISIOTOMY", "DELVAGINALLACERATIONS", "DELVAGINALVBAC", "DELCESAREAN",
        "DELCESAREANPRIMARY", "DELCESAREANELECTIVE", "DELCESAREANVBAC") + cols(
        "text 10", "DELCESAREANPRIMARYFOR") + cols(
        "check", "DELINCISION", "DELINCISIONLOWTRANSVERSE", "DELINCISIONLOWVERTICAL",
        "DELINCISIONCLASSICAL", "COMPNONE", "COMPHEMORRAHAGE", "COMPINFECTION",
        "COMPHYPERTENSION") + cols("text 40", "COMPOTHER") + cols("check", "NEOCIRCUMSIZED") + cols(
        "code", "NEODISPOSITION") + cols("memo", "NEOCOMPLICATIONS") + cols(
        "text 10", "MIHGBHCTLEVEL") + cols("text 100", "MIMEDICATIONS") + cols(
        "code", "MIFEEDINGMETHOD") + cols("text 40", "MICONTRACEPTION") + cols(
        "memo", "MISTUDIESPENDING", "DIAGNOSTICSTUDIES") + cols(
        "check", "SECDIAGASTHMA", "SECDIAGDIABETES", "SECDIAGHYPERTENSION") + cols(
        "text 30", "SECDIAGOTHER") + cols("check", "IMMANTID", "IMMRUBELLA") + cols(
        "memo", "IMMOTHER") + cols("date", "FUDATE") + cols("text 30", "FULOCATION") + cols(
        "memo", "FUOTHER") + cols("int", "SIGNEDUSERID") + cols("datetime", "SIGNEDDATETIME")


def postpartum2():
    return cols("pregnancy", "PREGNANCYID") + cols("date", "POSTPARTUMVISITDATE") + cols(
        "code", "FEEDINGMETHOD") + cols("text 100", "LABSTUDIES") + cols(
        "date", "LASTPAPTESTDATE") + cols("memo", "INTERIMHISTORY") + cols(
        "text 40", "ALLERGIES") + cols("text 100", "MEDICATIONS") + cols(
        "check", "MEDICATIONSDISPENSED") + cols("text 10", "HGBHCT") + cols(
        "text 40", "CONTRACEPTION", "DEPRESSIONSCREENING", "VIOLENCESCREENING") + cols(
        "memo", "MISCCOMMENTS") + cols("date", "RETURNVISITDATE") + cols("memo", "REFERRALS") + cols(
        "text 30", "EXAMINEDBY") + cols("int", "PEBPSYS", "PEBPDIA", "PEWEIGHT") + cols(
        "text 30", "PEABDOMEN", "PEBREASTS", "PEEXTERNALGENITALS", "PEVAGINA", "PECERVIX",
        "PEUTERUS", "PEADNEXA", "PERECTAL") + cols("check", "PEPAPTEST") + cols(
        "memo", "ICGENERALHEALTH", "ICREPRODUCTIVEHEALTH") + cols("int", "SIGNEDUSERID") + cols(
        "datetime", "SIGNEDDATETIME")


def visits():
    return cols("key", "PREGNANCYDETAILID") + cols("pregnancy", "PREGNANCYID") + cols(
        "date", "RECORDDATE") + cols(
        "int", "DOCTORID", "GESTATIONWEEKS", "GESTATIONDAYS", "FUNDALHEIGHT") + cols(
        "code", "PRESENTATION") + cols("int", "FETALHEARTRATE") + cols(
        "check", "FETALMOVEMENT", "PRETERMLABORSIGNS") + cols(
        "int", "CERVIXEXAMDIL", "CERVIXEXAMEFF", "CERVIXEXAMSTA", "ULTRASOUNDLENGTH",
        "BLOODPRESSURESYS", "BLOODPRESSUREDIA", "WEIGHT", "URINEALBUMIN", "URINEGLUCOSE",
        "NEXTAPPOINTMENT") + cols("code", "NEXTAPPOINTMENTTYPE") + cols("memo", "PROGRESSCOMMENTS")


def contacts():
    return cols("key", "PREGNANCYPOSTDETAILID") + cols("pregnancy", "PREGNANCYID") + cols(
        "date", "CONTACTDATE") + cols("memo", "CONTACTCOMMENTS")


TABLES = (
    ("CHPRGNCY", "the pregnancy: delivery summary, provider, location and its flags", pregnancy()),
    ("CHPRGNCY1", "general information, earlier pregnancies, menstrual and medical history",
     history()),
    ("CHPRGNCY2", "symptoms since the LMP, genetic screening, infection history and the initial "
     "physical examination, with two signatures", screening()),
    ("CHPRGNCY3", "problems, medications, the EDD's confirmation and its 18-20 week update",
     dating()),
    ("CHPRGNCY4", "laboratory results (each test: its date, results and reviewer) and their "
     "signature", labs()),
    ("CHPRGNCY5", "education by trimester (date discussed, further discussion), requests and "
     "consents", education()),
    ("CHPRGNCYPOST1", "postpartum part 1: delivery, complications, neonatal and maternal "
     "information, follow-up, signature", postpartum1()),
    ("CHPRGNCYPOST2", "postpartum part 2: the postpartum visit and examination, interval care, "
     "signature", postpartum2()),
    ("CHPRGNCYDTAIL", "progress visits", visits()),
    ("CHPRGNCYPOSTDTAIL", "postpartum interim contacts", contacts()),
)

PARENT = ("REFERENCES CHPRGNCY (PREGNANCYID) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED")


def declaration(table, name, kind):
    if kind == "key":
        return "%s VARCHAR(32) NOT NULL PRIMARY KEY" % name
    if kind == "pregnancy":
        key = " PRIMARY KEY" if table in SECTIONS else ""
        return "%s VARCHAR(32) NOT NULL%s\n        %s" % (name, key, PARENT)
    if kind == "patient":
        return "%s INTEGER NOT NULL" % name
    if kind.startswith("text "):
        return "%s VARCHAR(%s)" % (name, kind.split()[1])
    if kind == "check":
        return "%s VARCHAR(1) CHECK (%s IN ('T', 'F'))" % (name, name)
    return "%s %s" % (name, {"memo": "TEXT", "int": "INTEGER", "float": "FLOAT", "date": "DATE",
                             "datetime": "DATETIME", "code": "VARCHAR(1)"}[kind])


HEADER = """\
-- The pregnancy record, as the paper antepartum and postpartum record has it: the pregnancy
-- (CHPRGNCY), its seven sections of at most one row each (CHPRGNCY1 to CHPRGNCY5,
-- CHPRGNCYPOST1, CHPRGNCYPOST2) and its progress visits and interim contacts (CHPRGNCYDTAIL,
-- CHPRGNCYPOSTDTAIL). Written by 135-pregnancy-record.py from its layout.
--
-- Keys are 32 hexadecimal characters made by the client. Text widths are the clients' (kept in
-- the declared types for the data tables); memos are TEXT; dates are day numbers (1899-12-30
-- based), a signature's moment with the time of day as the fraction. Checks hold 'T', 'F' or
-- NULL (not answered); other one-letter columns hold codes of the pregnancy code lists.
"""

FOOTER = """\
CREATE INDEX CHPRGNCYPatient ON CHPRGNCY (PATIENTID);
CREATE INDEX CHPRGNCYDTAILPregnancy ON CHPRGNCYDTAIL (PREGNANCYID);
CREATE INDEX CHPRGNCYPOSTDTAILPregnancy ON CHPRGNCYPOSTDTAIL (PREGNANCYID);

INSERT INTO SchemaTables (TableName, DataID, KeyFields) VALUES ('CHPRGNCY', 'Pregnancies', NULL);

-- A change of any row of a pregnancy is a change of the pregnancy: its row is touched, so that
-- its "Pregnancies" event, which names the patient, tells of it.
"""

TOUCH = """\
CREATE TRIGGER {table}Inserted AFTER INSERT ON {table}
BEGIN UPDATE CHPRGNCY SET RECORDDELETED = RECORDDELETED WHERE PREGNANCYID = NEW.PREGNANCYID; END;
CREATE TRIGGER {table}Updated AFTER UPDATE ON {table}
BEGIN UPDATE CHPRGNCY SET RECORDDELETED = RECORDDELETED
      WHERE PREGNANCYID IN (OLD.PREGNANCYID, NEW.PREGNANCYID); END;
CREATE TRIGGER {table}Deleted AFTER DELETE ON {table}
BEGIN UPDATE CHPRGNCY SET RECORDDELETED = RECORDDELETED WHERE PREGNANCYID = OLD.PREGNANCYID; END;
"""

GRANTS = """
-- The server checks the right "Pregnancies" (view, add, edit, delete); the groups that exist keep
-- what the clients' default gives them.
INSERT OR IGNORE INTO GroupPermissions (GroupID, PermissionKey, PermissionValue)
SELECT GroupID, 'Pregnancies', 15 FROM UserGroups WHERE IsAdministrator = 0;
"""


def main():
    out = [HEADER]
    for table, about, columns in TABLES:
        names = [name for name, _ in columns]
        if len(names) != len(set(names)):
            raise SystemExit("%s names a column twice" % table)
        comment = textwrap.fill(about[0].upper() + about[1:] + ".", 97)
        out.append("\n-- %s\nCREATE TABLE %s (\n    %s\n);\n" % (
            comment.replace("\n", "\n-- "), table,
            ",\n    ".join(declaration(table, name, kind) for name, kind in columns)))
    out.append("\n" + FOOTER)
    for table, _, _ in TABLES[1:]:
        out.append(TOUCH.format(table=table))
    out.append(GRANTS)
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "135-pregnancy-record.sql")
    with open(target, "w", encoding="utf-8") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
