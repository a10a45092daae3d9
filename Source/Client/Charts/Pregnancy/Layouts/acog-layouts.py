#!/usr/bin/env python3
"""Writes the layouts of the antepartum and postpartum records' pages (*.layout beside this
script).

Each layout is a banded report in the component text form, read into the page's qrpReport when
the page is made: Letter paper, 0.5 in margins, the page's whole content on one band. Lengths are
inches from the band's corner; fonts are Arial (printed as Liberation Sans). Run it after changing
a page below and read the layouts it writes before committing them:

    python3 Source/Client/Charts/Pregnancy/Layouts/acog-layouts.py

The pages follow the field meaning of the paper records, not their printed artwork.
Naming, which the pages rely on:
- a data field (tag 255, emptied before each print) is named after the column it shows; a field
  of a repeated row adds "_" and the row number (ACTUALDELIVERYDATE_3); a check box for one
  answer of a coded column adds "_" and the code (PEHEENT_N), a YES/NO mark "_YES" or "_NO";
- a box the print job places a comment in is named after the comment's column and has no tag,
  so that emptying the fields leaves it alone;
- captions, lines and boxes are numbered (lbl12, shp3) and never looked up.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))

CAPTION = 6  # points
VALUE = 8
TITLE = 7


# Advance widths of the sans face in thousandths of an em (Arial and Liberation Sans share them),
# for checking that a caption fits its place; letters not listed count as the widest.
WIDTHS = dict(zip(" !\"#$%&'()*+,-./0123456789:;<=>?@", (
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015)))
WIDTHS.update(zip("ABCDEFGHIJKLMNOPQRSTUVWXYZ", (
    667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,
    611, 722, 667, 944, 667, 667, 611)))
WIDTHS.update(zip("abcdefghijklmnopqrstuvwxyz", (
    556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, 556, 556, 333, 500,
    278, 556, 500, 722, 500, 500, 500)))
BOLD = 1.07  # bold runs about this much wider
SLACK = 1.02  # the table is a little short of the face as printed
TOO_WIDE = []


def text_width(text, size, bold=False):
    """Inches the text takes at the size in points."""
    return (sum(WIDTHS.get(c, 1015) for c in text) / 1000 * size / 72 * (BOLD if bold else 1) *
            SLACK)


def num(value):
    text = ("%.3f" % value).rstrip("0").rstrip(".")
    return text if text not in ("", "-0") else "0"


def quoted(text):
    return "'" + text.replace("'", "''") + "'"


class Page:
    def __init__(self, file_name, title, band_kind, band_name, band_height=10,
                 options="[LastPageFooter]"):
        self.file_name = file_name
        self.title = title
        self.options = options
        self.counts = {}
        self.bands = []
        self.band(band_name, band_kind, band_height)

    def band(self, name, kind, height, stretch=False, new_page=False):
        self.objects = []
        self.bands.append((name, kind, height, stretch, new_page, self.objects))

    def auto(self, prefix):
        self.counts[prefix] = self.counts.get(prefix, 0) + 1
        return "%s%d" % (prefix, self.counts[prefix])

    def add(self, name, cls, x, y, w, h, props):
        self.objects.append((name, cls, [("Left", num(x)), ("Top", num(y)), ("Width", num(w)),
                                         ("Height", num(h))] + props))

    def text(self, x, y, w, h, caption="", name=None, size=CAPTION, bold=False, data=False,
             wrap=True, align=None, rotation=0, stretch=False):
        if caption and not wrap and not rotation and text_width(caption, size, bold) > w:
            TOO_WIDE.append("%s: %r needs %.2f in, has %.2f" % (
                self.file_name, caption, text_width(caption, size, bold), w))
        props = []
        if data:
            props.append(("Tag", "255"))
        props.append(("Font.Size", num(size)))
        if bold:
            props.append(("Font.Style", "[fsBold]"))
        if caption:
            props.append(("Caption", quoted(caption)))
        if align:
            props.append(("Alignment", align))
        if wrap:
            props.append(("WordWrap", "True"))
        if stretch:
            props.append(("AutoStretch", "True"))
        if rotation:
            props.append(("Rotation", str(rotation)))
        self.add(name or self.auto("lbl"), "TQRLabel", x, y, w, h, props)

    def field(self, name, x, y, w, h=0.15, size=VALUE, **kw):
        self.text(x, y, w, h, name=name, size=size, data=True, **kw)

    def box(self, x, y, w, h):
        self.add(self.auto("shp"), "TQRShape", x, y, w, h, [])

    def hline(self, x, y, w):
        self.add(self.auto("shp"), "TQRShape", x, y - 0.01, w, 0.02, [("Shape", "qrsHorLine")])

    def vline(self, x, y, h):
        self.add(self.auto("shp"), "TQRShape", x - 0.01, y, 0.02, h, [("Shape", "qrsVertLine")])

    def check(self, name, x, y, data=True):
        self.add(name, "TQRCheckBox", x, y, 0.09, 0.09, [("Tag", "255")] if data else [])

    def choice(self, name, caption, x, y, w=None):
        """A check box with its caption after it; the caption's width."""
        width = w if w is not None else 0.14 + text_width(caption, CAPTION)
        self.check(name, x, y + 0.02)
        self.text(x + 0.11, y, width - 0.11, 0.13, caption, wrap=False)
        return width

    def cell(self, x, y, w, h, caption, name=None, size=VALUE, bold=False, align=None):
        """A framed cell: its caption at the top, its field below."""
        self.box(x, y, w, h)
        self.text(x + 0.03, y + 0.015, w - 0.06, 0.1, caption, wrap=False)
        if name:
            self.field(name, x + 0.04, y + 0.12, w - 0.08, h - 0.13, size=size, bold=bold,
                       align=align)

    def comment_box(self, name, caption, x, y, w, h):
        """A framed box whose text the print job places (no tag)."""
        self.box(x, y, w, h)
        self.text(x + 0.03, y + 0.015, w - 0.06, 0.1, caption, bold=True, wrap=False)
        self.text(x + 0.04, y + 0.13, w - 0.08, h - 0.15, name=name, size=VALUE)

    def header(self, width):
        """The line at the top of every page: the patient and the provider."""
        self.text(0, 0, 0.45, 0.14, "Patient", size=VALUE, wrap=False)
        self.field("HEADERPATIENT", 0.47, 0, 2.9, 0.3, bold=True)
        self.text(3.45, 0, 0.55, 0.14, "Provider", size=VALUE, wrap=False)
        self.field("HEADERPROVIDER", 4.0, 0, width - 4.0, 0.3, bold=True)
        self.hline(0, 0.31, width)

    def form_page(self, letter):
        """The header, the addressograph's place and the title along the right margin."""
        self.header(7.1)
        self.box(5.05, 0.35, 2.05, 1.3)
        self.text(5.1, 0.37, 1.95, 0.12, "Patient Addressograph", wrap=False, align="taCenter")
        self.text(7.18, 3.3, 0.3, 3.4, "ANTEPARTUM RECORD", size=14, bold=True, wrap=False,
                  rotation=90)
        self.text(7.18, 2.1, 0.3, 1.15, "(FORM %s)" % letter, size=14, bold=True, wrap=False,
                  rotation=90)

    def write(self):
        out = ["object qrpReport: TQuickRep",
               "  Page.PaperSize = Letter",
               "  Page.TopMargin = 0.5",
               "  Page.BottomMargin = 0.5",
               "  Page.LeftMargin = 0.5",
               "  Page.RightMargin = 0.5",
               "  Font.Name = 'Arial'",
               "  Font.Size = 8",
               "  ReportTitle = %s" % quoted(self.title),
               "  Options = %s" % self.options,
               "  PrintIfEmpty = True"]
        for name, kind, height, stretch, new_page, objects in self.bands:
            out.append("  object %s: %s" % (name, "TQRChildBand" if kind == "rbChild" else
                                             "TQRBand"))
            out.append("    BandType = %s" % kind)
            out.append("    Height = %s" % num(height))
            if stretch:
                out.append("    Stretch = True")
            if new_page:
                out.append("    ForceNewPage = True")
            for obj_name, cls, props in objects:
                out.append("    object %s: %s" % (obj_name, cls))
                for key, value in props:
                    out.append("      %s = %s" % (key, value))
                out.append("    end")
            out.append("  end")
        out.append("end")
        with open(os.path.join(HERE, self.file_name), "w", newline="\n") as f:
            f.write("\n".join(out) + "\n")


def form_a():
    p = Page("ACOGv5FormA.layout", "Antepartum Record (Form A)", "rbDetail", "DetailBand1")
    p.form_page("A")
    # Identification.
    p.cell(0, 0.35, 0.9, 0.3, "DATE", "DATEFIRSTSEEN")
    p.box(0.9, 0.35, 4.05, 0.4)
    p.text(0.93, 0.365, 0.5, 0.1, "NAME", wrap=False)
    for i, (sub, name) in enumerate((("LAST", "LASTNAME"), ("FIRST", "FIRSTNAME"),
                                     ("MIDDLE", "MIDDLENAME"))):
        x = 0.97 + i * 1.33
        p.field(name, x, 0.47, 1.28, bold=True)
        p.text(x, 0.63, 1.28, 0.1, sub, wrap=False)
    p.cell(0, 0.65, 0.9, 0.3, "ID #", "PATIENTID")
    p.cell(0.9, 0.75, 4.05, 0.3, "HOSPITAL OF DELIVERY", "PLACEOFDELIVERY")
    p.cell(0, 0.95, 0.9, 0.4, "FINAL EDD")
    p.cell(0.9, 1.05, 2.0, 0.3, "NEWBORN'S PHYSICIAN", "NEWBORNPHYSICIAN")
    p.cell(2.9, 1.05, 2.05, 0.3, "REFERRED BY", "REFERREDBY")
    p.cell(0, 1.35, 4.95, 0.3, "PRIMARY PROVIDER/GROUP", "PRIMARYPROVIDER")

    # Demographics.
    y = 1.75
    p.cell(0, y, 1.0, 0.3, "BIRTH DATE", "BIRTHDATE")
    p.cell(1.0, y, 0.55, 0.3, "AGE", "AGE")
    p.cell(1.55, y, 1.2, 0.3, "RACE", "PATIENTRACE")
    p.cell(2.75, y, 1.6, 0.3, "MARITAL STATUS")
    for i, (code, letter) in enumerate((("S", "S"), ("M", "M"), ("W", "W"), ("D", "D"),
                                        ("L", "SEP"))):
        p.text(2.82 + i * 0.26, y + 0.13, 0.17 if letter != "SEP" else 0.3, 0.14, letter,
               name="MARITALSTATUS_" + code, size=VALUE, wrap=False, align="taCenter")
    p.box(4.35, y, 2.75, 0.6)
    p.text(4.38, y + 0.015, 1.0, 0.1, "ADDRESS", wrap=False)
    p.field("STREET", 4.42, y + 0.12, 2.6, 0.14)
    p.field("STREET2", 4.42, y + 0.26, 2.6, 0.14)
    p.field("CITY", 4.42, y + 0.40, 2.6, 0.14)
    y += 0.3
    p.cell(0, y, 1.2, 0.3, "OCCUPATION", "OCCUPATION")
    p.cell(1.2, y, 1.75, 0.3, "EDUCATION (LAST GRADE COMPLETED)", "EDUCATION")
    p.cell(2.95, y, 1.4, 0.3, "LANGUAGE", "PATIENTLANGUAGE")
    y += 0.3
    p.cell(0, y, 0.9, 0.3, "ZIP", "ZIPCODE")
    p.cell(0.9, y, 1.3, 0.3, "PHONE (H)", "PHONENUMBER")
    p.cell(2.2, y, 1.3, 0.3, "(O)")
    p.cell(3.5, y, 2.1, 0.3, "INSURANCE CARRIER/MEDICAID #")
    p.cell(5.6, y, 1.5, 0.3, "POLICY #")
    y += 0.3
    p.cell(0, y, 2.3, 0.3, "HUSBAND/DOMESTIC PARTNER", "HUSBAND")
    p.cell(2.3, y, 1.25, 0.3, "PHONE", "HUSBANDPHONE")
    p.cell(3.55, y, 2.3, 0.3, "FATHER OF BABY", "FATHER")
    p.cell(5.85, y, 1.25, 0.3, "PHONE", "FATHERPHONE")
    y += 0.3
    p.cell(0, y, 4.6, 0.3, "EMERGENCY CONTACT", "EMERGENCYCONTACTNAME")
    p.cell(4.6, y, 2.5, 0.3, "PHONE", "EMERGENCYCONTACTPHONE")

    # The counts of earlier births.
    y = 3.35
    births = (("TOTAL PREG", "BIRTHSTOTALPREG"), ("FULL TERM", "BIRTHSFULLTERM"),
              ("PREMATURE", "BIRTHSPREMATURE"), ("AB INDUCED", "BIRTHSABINDUCED"),
              ("AB SPONTANEOUS", "BIRTHSABSPONTANEOUS"), ("ECTOPICS", "BIRTHSECTOPICS"),
              ("MULTIPLE BIRTHS", "BIRTHSMULTIPLEBIRTHS"), ("LIVING", "BIRTHSLIVING"))
    width = 7.1 / len(births)
    for i, (caption, name) in enumerate(births):
        p.cell(i * width, y, width, 0.3, caption, name, align="taCenter")

    # Menstrual history.
    y = 3.75
    p.box(0, y, 7.1, 0.72)
    p.text(0.04, y + 0.02, 2.0, 0.12, "MENSTRUAL HISTORY", size=TITLE, bold=True, wrap=False)
    y += 0.18
    p.text(0.04, y, 0.3, 0.13, "LMP", wrap=False)
    x = 0.35
    x += p.choice("MHLMP_D", "DEFINITE", x, y) + 0.08
    x += p.choice("MHLMP_A", "APPROXIMATE (MONTH KNOWN)", x, y) + 0.08
    x += p.choice("MHLMP_U", "UNKNOWN", x, y) + 0.08
    x += p.choice("MHLMPFINAL", "FINAL", x, y)
    p.field("MHLMPFINALDATE", x, y - 0.015, 0.8)
    x += 0.9
    p.choice("MHLMPNORMALAMOUNT_T", "NORMAL AMOUNT/DURATION", x, y)
    y += 0.18
    p.text(0.04, y, 0.95, 0.13, "PRIOR MENSES DATE", wrap=False)
    p.field("MHPRIORMENSES", 0.95, y - 0.015, 0.85)
    p.text(1.9, y, 1.15, 0.13, "MENARCHE (AGE ONSET)", wrap=False)
    p.field("MHMENARCHE", 3.05, y - 0.015, 0.4)
    p.text(3.6, y, 0.7, 0.13, "FREQUENCY: Q", wrap=False)
    p.field("MHFREQUENCY", 4.3, y - 0.015, 0.35, align="taCenter")
    p.text(4.68, y, 0.4, 0.13, "DAYS", wrap=False)
    y += 0.18
    p.text(0.04, y, 0.9, 0.13, "MENSES MONTHLY", wrap=False)
    x = 0.95
    x += p.choice("MHMENSESMONTHLY_T", "YES", x, y) + 0.08
    p.choice("MHMENSESMONTHLY_F", "NO", x, y)
    p.text(1.9, y, 1.05, 0.13, "ON BCP AT CONCEPT", wrap=False)
    x = 2.95
    x += p.choice("MHONBCPATCONCEPT_T", "YES", x, y) + 0.08
    p.choice("MHONBCPATCONCEPT_F", "NO", x, y)
    p.text(3.9, y, 0.35, 0.13, "hCG+", wrap=False)
    p.field("MHHCG", 4.25, y - 0.015, 0.85)

    # Seven earlier pregnancies per page.
    y = 4.57
    p.text(0, y, 3.0, 0.12, "PAST PREGNANCIES", size=TITLE, bold=True, wrap=False)
    columns = (("DATE MONTH/ YEAR", "ACTUALDELIVERYDATE", 0.65), ("GA WEEKS", "GAWEEKS", 0.45),
               ("LENGTH OF LABOR", "LENGTHOFLABOR", 0.55), ("BIRTH WEIGHT", "BIRTHWEIGHT", 0.55),
               ("SEX M/F", "SEX", 0.35), ("TYPE DELIVERY", "DELIVERYTYPE", 1.0),
               ("ANES.", "ANESTHESIA", 0.65), ("PLACE OF DELIVERY", "PLACEOFDELIVERY", 1.1),
               ("PRETERM LABOR YES/NO", "PRETERMLABOR", 0.6),
               ("COMMENTS/ COMPLICATIONS", "PREGNANCYCOMMENTS", 1.2))
    top = y + 0.15
    head = 0.3
    rows = 7
    row_height = 0.22
    p.box(0, top, 7.1, head + rows * row_height)
    x = 0
    for caption, name, w in columns:
        if x > 0:
            p.vline(x, top, head + rows * row_height)
        p.text(x + 0.02, top + 0.005, w - 0.04, head - 0.01, caption, align="taCenter")
        for row in range(1, rows + 1):
            p.field("%s_%d" % (name, row), x + 0.03, top + head + (row - 1) * row_height + 0.015,
                    w - 0.06, row_height - 0.02, size=CAPTION,
                    align="taCenter" if w < 0.7 else None)
        x += w
    for row in range(rows + 1):
        p.hline(0, top + head + row * row_height, 7.1)

    # Medical history: items 1 to 13 and 14 to 16 on the left, 17 to 29 on the right.
    y = top + head + rows * row_height + 0.08
    p.text(0, y, 3.0, 0.12, "MEDICAL HISTORY", size=TITLE, bold=True, wrap=False)
    y += 0.14
    left = (("1. DIABETES", "DHDIABETES"), ("2. HYPERTENSION", "DHHYPERTENSION"),
            ("3. HEART DISEASE", "DHHEARTDISEASE"),
            ("4. AUTOIMMUNE DISORDER", "DHAUTOIMMUNEDISORDER"),
            ("5. KIDNEY DISEASE/UTI", "DHUTI"), ("6. NEUROLOGIC/EPILEPSY", "DHNEUROLOGIC"),
            ("7. PSYCHIATRIC", "DHPSYCHIATRIC"),
            ("8. DEPRESSION/POSTPARTUM DEPRESSION", "DHDEPRESSION"),
            ("9. HEPATITIS/LIVER DISEASE", "DHHEPATITIS"),
            ("10. VARICOSITIES/PHLEBITIS", "DHVARICOSITIES"),
            ("11. THYROID DYSFUNCTION", "DHTHYROIDDYSFUNCTION"),
            ("12. TRAUMA/VIOLENCE", "DHTRAUMA"),
            ("13. HISTORY OF BLOOD TRANSFUSION", "DHBLOODTRANSFUSION"))
    right = (("17. D (Rh) SENSITIZED", "DHDRH"), ("18. PULMONARY (TB, ASTHMA)", "DHPULMONARY"),
             ("19. SEASONAL ALLERGIES", "DHSEASONALALLERGIES"),
             ("20. DRUG/LATEX ALLERGIES/ REACTIONS", "DHDRUGALLERGIES"),
             ("21. BREAST", "DHBREAST"), ("22. GYN SURGERY", "DHGYNSURGERY"),
             ("23. OPERATIONS/ HOSPITALIZATIONS", "DHOPERATIONS"),
             ("24. ANESTHETIC COMPLICATIONS", "DHANESTHETICCOMP"),
             ("25. HISTORY OF ABNORMAL PAP", "DHHISABNPAP"),
             ("26. UTERINE ANOMALY/DES", "DHUTERINEANOMALY"),
             ("27. INFERTILITY", "DHINFERTILITY"),
             ("28. RELEVANT FAMILY HISTORY", "DHFAMILYHISTORY"), ("29. OTHER", "DHOTHER"))
    item_height = 0.14
    mark_x = 1.8  # the mark column, after the captions
    remarks_x = mark_x + 0.28
    for column_x, items in ((0, left), (3.6, right)):
        p.box(column_x, y, 3.5, 0.2 + len(items) * item_height)
        p.vline(column_x + mark_x, y, 0.2 + len(items) * item_height)
        p.vline(column_x + remarks_x, y, 0.2 + len(items) * item_height)
        p.text(column_x + mark_x + 0.01, y + 0.005, 0.26, 0.19, "O Neg. + Pos.", size=5,
               align="taCenter")
        p.text(column_x + remarks_x + 0.03, y + 0.01, 3.45 - remarks_x, 0.19,
               "DETAIL POSITIVE REMARKS INCLUDE DATE & TREATMENT", size=5)
        p.hline(column_x, y + 0.2, 3.5)
        for i, (caption, name) in enumerate(items):
            row_y = y + 0.2 + i * item_height
            p.text(column_x + 0.03, row_y + 0.02, mark_x - 0.04, 0.11, caption, wrap=False,
                   size=5.5)
            p.field(name, column_x + mark_x + 0.01, row_y + 0.005, 0.26, 0.13, size=VALUE,
                    bold=True, align="taCenter")
            if i:
                p.hline(column_x, row_y, remarks_x)
    remarks_height = len(left) * item_height - 0.02
    for column_x, name in ((0, "DHCOMMENTS1"), (3.6, "memoDetails2")):
        p.field(name, column_x + remarks_x + 0.03, y + 0.21, 3.45 - remarks_x, remarks_height,
                size=CAPTION)

    # Items 14 to 16: three amounts each.
    y += 0.2 + len(left) * item_height
    habits = (("14. TOBACCO", "DHTOBACCO"), ("15. ALCOHOL", "DHALCOHOL"),
              ("16. ILLICIT/RECREATIONAL DRUGS", "DHDRUGS"))
    amounts = (("AMT/DAY PREPREG", "PREPREG"), ("AMT/DAY PREG", "PREG"), ("# YEARS USE", "YEARS"))
    amount_width = (3.5 - mark_x) / len(amounts)
    p.box(0, y, 3.5, 0.06 + (1 + len(habits)) * item_height)
    for j, (caption, _) in enumerate(amounts):
        p.text(mark_x + j * amount_width + 0.01, y + 0.01, amount_width - 0.02, 0.18, caption,
               size=5, align="taCenter")
    y += 0.06
    for i, (caption, stem) in enumerate(habits):
        row_y = y + (i + 1) * item_height
        p.hline(0, row_y, 3.5)
        p.text(0.03, row_y + 0.02, mark_x - 0.04, 0.11, caption, wrap=False, size=5.5)
        for j, (_, when) in enumerate(amounts):
            p.field(stem + when, mark_x + j * amount_width + 0.01, row_y + 0.005,
                    amount_width - 0.02, 0.13, size=CAPTION, align="taCenter")
    for j in range(len(amounts)):
        p.vline(mark_x + j * amount_width, y - 0.06, 0.06 + (1 + len(habits)) * item_height)

    # General comments.
    p.comment_box("GENCOMMENTS", "COMMENTS", 0, 9.46, 7.1, 0.54)
    p.write()


def yes_no_header(p, x, y):
    p.text(x, y, 0.3, 0.11, "YES", bold=True, wrap=False, align="taCenter")
    p.text(x + 0.3, y, 0.3, 0.11, "NO", bold=True, wrap=False, align="taCenter")


def yes_no_items(p, items, x, y, row_height, caption_width):
    """Items with an X in their YES or NO column (an item may ask for more height); where the
    next row starts."""
    for item in items:
        caption, name = item[:2]
        height = item[2] if len(item) > 2 else row_height
        p.text(x + 0.03, y + 0.01, caption_width - 0.06, height - 0.01, caption)
        if name:
            p.field(name + "_YES", x + caption_width, y + 0.01, 0.3, 0.13, bold=True,
                    align="taCenter")
            p.field(name + "_NO", x + caption_width + 0.3, y + 0.01, 0.3, 0.13, bold=True,
                    align="taCenter")
        p.hline(x, y + height, caption_width + 0.6)
        y += height
    return y


def form_b():
    p = Page("ACOGv5FormB.layout", "Antepartum Record (Form B)", "rbTitle", "TitleBand1")
    p.form_page("B")
    p.comment_box("SYMPTOMSSINCELMP", "SYMPTOMS SINCE LMP", 0, 0.35, 4.95, 1.3)

    # Genetic screening.
    y = 1.75
    title = "GENETIC SCREENING/TERATOLOGY COUNSELING"
    p.text(0, y, 4.0, 0.12, title, size=TITLE, bold=True, wrap=False)
    # On the title's line: the line under it holds the YES/NO headings.
    after = text_width(title, TITLE, bold=True) + 0.1
    p.text(after, y + 0.015, 7.1 - after, 0.11,
           "INCLUDES PATIENT, BABY'S FATHER, OR ANYONE IN EITHER FAMILY WITH:", wrap=False)
    y += 0.27
    left = (("1. PATIENT'S AGE 35 YEARS OR OLDER AS OF ESTIMATED DATE OF DELIVERY",
             "GSPATIENTOVER35"),
            ("2. THALASSEMIA (ITALIAN, GREEK, MEDITERRANEAN, OR ASIAN BACKGROUND): MCV < 80",
             "GSTHALASSEMIA"),
            ("3. NEURAL TUBE DEFECT (MENINGOMYELOCELE, SPINA BIFIDA, OR ANENCEPHALY)",
             "GSNEURALTUBEDEFECT"),
            ("4. CONGENITAL HEART DEFECT", "GSCONGENITALHEARTDEFECT"),
            ("5. DOWN SYNDROME", "GSDOWNSYNDROME"),
            ("6. TAY-SACHS (ASHKENAZI JEWISH, CAJUN, FRENCH CANADIAN)", "GSTAYSACHS"),
            ("7. CANAVAN DISEASE (ASHKENAZI JEWISH)", "GSCANAVANDISEASE"),
            ("8. SICKLE CELL DISEASE OR TRAIT (AFRICAN)", "GSSICKLECELLDISEASE"),
            ("9. HEMOPHILIA OR OTHER BLOOD DISORDERS", "GSHEMOPHILIA"),
            ("10. MUSCULAR DYSTROPHY", "GSMUSCULARDYSTROPHY"))
    right = (("11. CYSTIC FIBROSIS", "GSCYSTICFIBROSIS"),
             ("12. HUNTINGTON'S CHOREA", "GSHUNTINGTONSCHOREA"),
             ("13. MENTAL RETARDATION/AUTISM", "GSMENTALRETARDATION"),
             ("    IF YES, WAS PERSON TESTED FOR FRAGILE X?", "GSTESTEDFRAGILEX"),
             ("14. OTHER INHERITED GENETIC OR CHROMOSOMAL DISORDER", "GSOTHERINHERITED"),
             ("15. MATERNAL METABOLIC DISORDER (EG, INSULIN-DEPENDENT DIABETES, PKU)",
              "GSMATERNALMETABOLIC"),
             ("16. PATIENT OR BABY'S FATHER HAD A CHILD WITH BIRTH DEFECTS NOT LISTED ABOVE",
              "GSPATIENTCHILDDEFECT"),
             ("17. RECURRENT PREGNANCY LOSS, OR A STILLBIRTH", "GSRECURRENTLOSS"),
             ("18. MEDICATIONS (INCLUDING SUPPLEMENTS, VITAMINS, HERBS OR OTC DRUGS)/ILLICIT/"
              "RECREATIONAL DRUGS/ALCOHOL SINCE LAST MENSTRUAL PERIOD", "GSMEDICATIONS", 0.3),
             ("    IF YES, AGENT(S) AND STRENGTH/DOSAGE", None),
             ("19. ANY OTHER", "GSOTHER"))
    row_height = 0.2
    yes_no_header(p, 2.9, y - 0.12)
    yes_no_header(p, 6.5, y - 0.12)
    left_bottom = yes_no_items(p, left, 0, y, row_height, 2.9)
    bottom = yes_no_items(p, right, 3.6, y, row_height, 2.9)
    p.box(0, y, 3.5, left_bottom - y)
    p.box(3.6, y, 3.5, bottom - y)
    for x, end in ((2.9, left_bottom), (3.2, left_bottom), (6.5, bottom), (6.8, bottom)):
        p.vline(x, y, end - y)
    p.comment_box("GSCOMMENTS", "COMMENTS/COUNSELING", 0, bottom + 0.05, 7.1, 0.5)

    # Infection history.
    y = bottom + 0.63
    p.text(0, y, 3.0, 0.12, "INFECTION HISTORY", size=TITLE, bold=True, wrap=False)
    yes_no_header(p, 2.9, y + 0.01)
    items = (("1. LIVE WITH SOMEONE WITH TB OR EXPOSED TO TB", "IHEXPOSEDTOTB"),
             ("2. PATIENT OR PARTNER HAS HISTORY OF GENITAL HERPES", "IHGENITALHERPES"),
             ("3. RASH OR VIRAL ILLNESS SINCE LAST MENSTRUAL PERIOD", "IHRASH"),
             ("4. HISTORY OF STD, GONORRHEA, CHLAMYDIA, HPV, SYPHILIS", "IHHISTORYOFSTD"),
             ("5. OTHER (SEE COMMENTS)", "IHOTHER"))
    y += 0.14
    p.box(0, y, 3.5, len(items) * 0.18)
    for x in (2.9, 3.2):
        p.vline(x, y, len(items) * 0.18)
    end = yes_no_items(p, items, 0, y, 0.18, 2.9)
    p.comment_box("IHCOMMENTS", "COMMENTS", 3.6, y - 0.14, 3.5, end - y + 0.14)

    # The interviewer's signature.
    y = end + 0.07
    p.text(0, y, 1.45, 0.13, "INTERVIEWER'S SIGNATURE", bold=True, wrap=False)
    p.field("GSIHSIGNEDUSERID", 1.5, y - 0.01, 5.6)
    p.hline(1.5, y + 0.15, 5.6)

    # Initial physical examination.
    y += 0.25
    p.text(0, y, 3.0, 0.12, "INITIAL PHYSICAL EXAMINATION", size=TITLE, bold=True, wrap=False)
    y += 0.15
    p.text(0, y, 0.35, 0.13, "DATE", wrap=False)
    p.field("PEDATE", 0.35, y - 0.015, 0.9)
    p.text(1.4, y, 0.45, 0.13, "HEIGHT", wrap=False)
    p.field("PEHEIGHT", 1.85, y - 0.015, 0.6)
    p.text(2.6, y, 0.25, 0.13, "BP", wrap=False)
    p.field("PEBP", 2.85, y - 0.015, 0.8)
    y += 0.18
    normal = (("N", "NORMAL"), ("A", "ABNORMAL"))
    left = (("1. HEENT", "PEHEENT"), ("2. FUNDI", "PEFUNDI"), ("3. TEETH", "PETEETH"),
            ("4. THYROID", "PETHYROID"), ("5. BREASTS", "PEBREASTS"), ("6. LUNGS", "PELUNGS"),
            ("7. HEART", "PEHEART"), ("8. ABDOMEN", "PEABDOMEN"),
            ("9. EXTREMITIES", "PEEXTREMITIES"), ("10. SKIN", "PESKIN"),
            ("11. LYMPH NODES", "PELYMPHNODES"))
    row_height = 0.17
    p.box(0, y, 3.5, len(left) * row_height)
    p.box(3.6, y, 3.5, 11 * row_height)
    for i, (caption, column) in enumerate(left):
        row_y = y + i * row_height
        p.text(0.04, row_y + 0.03, 1.3, 0.12, caption, wrap=False)
        x = 1.4
        for code, answer in normal:
            x += p.choice(column + "_" + code, answer, x, row_y + 0.03, 0.95)
        if i:
            p.hline(0, row_y, 3.5)

    def item(caption, boxes, row_y, x=4.82, width=0.76):
        """An item with a check box each for its answers (box name, caption); where it ends."""
        p.text(3.64, row_y + 0.03, 1.17, 0.12, caption, wrap=False)
        for name, answer in boxes:
            x += p.choice(name, answer, x, row_y + 0.03, width)
        return x

    def coded(caption, column, answers, row_y):
        return item(caption, [(column + "_" + code, answer) for code, answer in answers], row_y)

    findings = item

    row_y = y
    findings("12. VULVA", (("PEVULVANORMAL", "NORMAL"), ("PEVULVACONDYLOMA", "CONDYLOMA"),
                           ("PEVULVALESIONS", "LESIONS")), row_y)
    row_y += row_height
    findings("13. VAGINA", (("PEVAGINANORMAL", "NORMAL"),
                            ("PEVAGINAINFLAMMATION", "INFLAMMATION"),
                            ("PEVAGINADISCHARGE", "DISCHARGE")), row_y)
    row_y += row_height
    findings("14. CERVIX", (("PECERVIXNORMAL", "NORMAL"),
                            ("PECERVIXINFLAMMATION", "INFLAMMATION"),
                            ("PECERVIXLESIONS", "LESIONS")), row_y)
    row_y += row_height
    p.text(3.64, row_y + 0.03, 1.2, 0.12, "15. UTERUS SIZE", wrap=False)
    p.field("PEUTERUSSIZE", 4.85, row_y + 0.015, 0.35, align="taCenter")
    p.text(5.22, row_y + 0.03, 0.45, 0.12, "WEEKS", wrap=False)
    p.choice("PEUTERUSFIBROIDS", "FIBROIDS", 5.7, row_y + 0.03, 0.74)
    row_y += row_height
    coded("16. ADNEXA", "PEADNEXA", (("N", "NORMAL"), ("M", "MASS")), row_y)
    row_y += row_height
    coded("17. RECTUM", "PERECTUM", normal, row_y)
    row_y += row_height
    x = coded("18. DIAGONAL CONJUGATE", "PEDIAGCONJUGATE", (("R", "REACHED"), ("X", "NO")),
              row_y)
    p.field("PEDIAGCONJUGATECM", x, row_y + 0.015, 0.35, align="taCenter")
    p.text(x + 0.37, row_y + 0.03, 0.25, 0.12, "CM", wrap=False)
    row_y += row_height
    coded("19. SPINES", "PESPINES", (("G", "AVERAGE"), ("P", "PROMINENT"), ("B", "BLUNT")),
          row_y)
    row_y += row_height
    findings("20. SACRUM", (("PESACRUMCONCAVE", "CONCAVE"), ("PESACRUMSTRAIGHT", "STRAIGHT"),
                            ("PESACRUMANTERIOR", "ANTERIOR")), row_y)
    row_y += row_height
    coded("21. SUBPUBIC ARCH", "PESUBPUBICARCH", (("N", "NORMAL"), ("W", "WIDE"),
                                                 ("O", "NARROW")), row_y)
    row_y += row_height
    coded("22. GYNECOID PELVIC TYPE", "PEGYNECOIDPELVICTYPE", (("Y", "YES"), ("X", "NO")),
          row_y)
    for i in range(1, 11):
        p.hline(3.6, y + i * row_height, 3.5)

    y += 11 * row_height + 0.07
    p.comment_box("PECOMMENTS", "COMMENTS (Number and explain abnormals)", 0, y, 7.1,
                  9.72 - y)
    p.text(0, 9.8, 0.6, 0.13, "EXAM BY:", bold=True, wrap=False)
    p.field("PESIGNEDUSERID", 0.65, 9.79, 6.45)
    p.hline(0.65, 9.95, 6.45)
    p.write()


def name_cell(p, y=0.35):
    """The patient's name under LAST, FIRST and MIDDLE, left of the addressograph."""
    p.box(0, y, 4.95, 0.4)
    p.text(0.03, y + 0.015, 0.5, 0.1, "NAME", wrap=False)
    for i, (sub, name) in enumerate((("LAST", "LASTNAME"), ("FIRST", "FIRSTNAME"),
                                     ("MIDDLE", "MIDDLENAME"))):
        x = 0.07 + i * 1.6
        p.field(name, x, y + 0.12, 1.55, bold=True)
        p.text(x, y + 0.28, 1.55, 0.1, sub, wrap=False)


def yes_no_checks(p, caption, column, x, y, caption_width):
    p.text(x, y, caption_width, 0.13, caption, wrap=False)
    x += caption_width
    x += p.choice(column + "_T", "YES", x, y) + 0.08
    p.choice(column + "_F", "NO", x, y)


def form_c():
    p = Page("ACOGv5FormC.layout", "Antepartum Record (Form C)", "rbTitle", "TitleBand1")
    p.form_page("C")
    name_cell(p)
    p.cell(0, 0.75, 4.95, 0.3, "DRUG ALLERGY", "DRUGALLERGY")
    p.box(0, 1.05, 4.95, 0.6)
    yes_no_checks(p, "LATEX ALLERGY", "LATEXALLERGY", 0.04, 1.1, 0.8)
    yes_no_checks(p, "IS BLOOD TRANSFUSION ACCEPTABLE IN AN EMERGENCY?", "BLOODTRANSFUSION",
                  0.04, 1.28, 2.6)
    yes_no_checks(p, "ANESTHESIA CONSULT PLANNED", "ANESTHESIAPLANNED", 0.04, 1.46, 1.5)

    # Problems and medications, six rows each.
    y = 1.75
    row = 0.17
    p.box(0, y, 3.5, 0.17 + 6 * row)
    p.text(0.04, y + 0.03, 3.0, 0.12, "PROBLEMS/PLANS", size=TITLE, bold=True, wrap=False)
    p.box(3.6, y, 3.5, 0.17 + 6 * row)
    p.text(3.64, y + 0.03, 1.6, 0.12, "MEDICATION LIST", size=TITLE, bold=True, wrap=False)
    p.text(5.55, y + 0.035, 0.75, 0.12, "Start date", wrap=False, align="taCenter")
    p.text(6.32, y + 0.035, 0.75, 0.12, "Stop Date", wrap=False, align="taCenter")
    for x in (5.5, 6.3):
        p.vline(x, y, 0.17 + 6 * row)
    for i in range(1, 7):
        row_y = y + 0.17 + (i - 1) * row
        p.hline(0, row_y, 3.5)
        p.hline(3.6, row_y, 3.5)
        p.text(0.04, row_y + 0.03, 0.12, 0.12, "%d." % i, wrap=False)
        p.field("PROBLEM%d" % i, 0.18, row_y + 0.015, 3.28, 0.14)
        p.text(3.64, row_y + 0.03, 0.12, 0.12, "%d." % i, wrap=False)
        p.field("MED%d" % i, 3.78, row_y + 0.015, 1.68, 0.14)
        p.field("MEDSTART%d" % i, 5.54, row_y + 0.015, 0.72, 0.14, align="taCenter")
        p.field("MEDEND%d" % i, 6.34, row_y + 0.015, 0.72, 0.14, align="taCenter")

    # Dating: the EDD confirmation and the 18-20-week update, week counts as recorded.
    y = 3.0
    height = 0.8
    p.box(0, y, 0.8, height)
    p.text(0.03, y + 0.02, 0.74, 0.1, "PREPREGNANCY", wrap=False, align="taCenter")
    p.text(0.03, y + 0.12, 0.74, 0.1, "WEIGHT", wrap=False, align="taCenter")
    p.field("PREPREGNANCYWEIGHT", 0.04, y + 0.35, 0.72, align="taCenter")
    p.box(0.85, y, 3.0, height)
    p.text(0.89, y + 0.02, 2.5, 0.12, "EDD CONFIRMATION", size=TITLE, bold=True, wrap=False)
    p.box(3.9, y, 3.2, height)
    p.text(3.94, y + 0.02, 2.5, 0.12, "18-20-WEEK EDD UPDATE", size=TITLE, bold=True,
           wrap=False)

    def line(x, row_y, parts):
        """Captions and fields along a line: a text is a caption, a (name, width) pair a
        field."""
        for part in parts:
            if isinstance(part, tuple):
                p.field(part[0], x, row_y - 0.015, part[1], align="taCenter")
                p.hline(x, row_y + 0.13, part[1])
                x += part[1] + 0.04
            else:
                width = text_width(part, CAPTION) + 0.04
                p.text(x, row_y, width, 0.13, part, wrap=False)
                x += width

    date = 0.62
    line(0.89, y + 0.18, ("LMP", ("ECLMP", date), "= EDD", ("ECLMPEDD", date)))
    line(0.89, y + 0.33, ("INITIAL EXAM", ("ECINITIALEXAM", date), "=",
                          ("ECINITIALEXAMWKS", 0.22), "WKS = EDD", ("ECINITIALEXAMEDD", date)))
    line(0.89, y + 0.48, ("ULTRASOUND", ("ECULTRASOUND", date), "=", ("ECULTRASOUNDWKS", 0.22),
                          "WKS = EDD", ("ECULTRASOUNDEDD", date)))
    line(0.89, y + 0.63, ("INITIAL EDD", ("ECINITIALEDD", date), "INITIALED BY",
                          ("ECINITIALEDBY", 0.5)))
    line(3.94, y + 0.18, ("QUICKENING", ("EUQUICKENING", date), "+22   WKS  =",
                          ("EU22WKS", date)))
    line(3.94, y + 0.33, ("FUNDAL HT. AT UMBIL.", ("EUFUNDAL", date), "+20   WKS  =",
                          ("EU20WKS", date)))
    line(3.94, y + 0.48, ("ULTRASOUND", ("EUULTRASOUND", date), "=", ("EUULTRASOUNDWKS", 0.22),
                          "WKS  =", ("EUULTRASOUNDEDD", date)))
    line(3.94, y + 0.63, ("FINAL EDD", ("EUFINALEDD", date), "INITIALED BY",
                          ("EUINITIALEDBY", 0.5)))

    # The progress grid: fifteen visits, captions along the columns.
    top = 3.9
    head = 1.0
    rows = 15
    row_height = 0.24
    columns = (("VISIT DATE", "RECORDDATE", 0.5), ("WEEKS GEST.|(BEST EST.)", "GESTATION", 0.4),
               ("FUNDAL HEIGHT|(CM)", "FUNDALHEIGHT", 0.34),
               ("PRESENTATION", "PRESENTATION", 0.34), ("FHR", "FETALHEARTRATE", 0.34),
               ("FETAL|MOVEMENT", "FETALMOVEMENT", 0.3),
               ("PRETERM LABOR|SIGNS/SYMPTOMS", "PRETERMLABORSIGNS", 0.3),
               ("CERVIX EXAM|(DIL./EFF./STA.)", "CERVIXEXAM", 0.5),
               ("BLOOD|PRESSURE", "BLOODPRESSURE", 0.38), ("WEIGHT", "WEIGHT", 0.36),
               ("URINE|(ALBUMIN/GLUCOSE)", "URINE", 0.5),
               ("ULTRASOUND|LENGTH", None, 0.34),
               ("NEXT|APPOINTMENT", "NEXTAPPOINTMENT", 0.36),
               ("PROVIDER|(INITIALS)", "PROVIDER", 0.34))
    width = sum(w for _, _, w in columns)
    p.box(0, top, width, head + rows * row_height)
    x = 0
    for caption, name, w in columns:
        if x > 0:
            p.vline(x, top, head + rows * row_height)
        lines = caption.split("|")
        for i, text in enumerate(lines):
            p.text(x + (w - 0.11 * len(lines)) / 2 + i * 0.11, top + 0.04, 0.11, head - 0.08,
                   text, size=5.5, wrap=False, rotation=90)
        if name:
            for r in range(1, rows + 1):
                p.field("%s_%d" % (name, r), x + 0.015, top + head + (r - 1) * row_height + 0.01,
                        w - 0.03, row_height - 0.02, size=CAPTION, align="taCenter")
        x += w
    for r in range(rows + 1):
        p.hline(0, top + head + r * row_height, width)
    # Beside the grid: the progress comments of the page's visits; what does not fit goes on.
    comments_x = width + 0.08
    comments_w = 7.1 - comments_x
    p.box(comments_x, top, comments_w, head + rows * row_height)
    p.text(comments_x + 0.03, top + 0.02, comments_w - 0.06, 0.12, "COMMENTS", bold=True,
           wrap=False)
    p.field("PROGRESSCOMMENTS", comments_x + 0.04, top + 0.15, comments_w - 0.08,
            head + rows * row_height - 0.45, size=CAPTION)
    p.text(comments_x + 0.04, top + head + rows * row_height - 0.27, comments_w - 0.08, 0.24,
           "(continued - see additional comments page)", name="lblProgressContinued",
           bold=True)

    p.comment_box("PREGPROBLEMS", "PROBLEMS", 0, 8.6, 3.5, 1.4)
    p.comment_box("PREGCOMMENTS", "COMMENTS", 3.6, 8.6, 3.5, 1.4)

    # The overflow sheet: the progress comments the box could not hold.
    p.band("ChildBand1", "rbChild", 0.3, stretch=True, new_page=True)
    p.field("PROGRESSOVERFLOW", 0, 0, 7.5, 0.2, stretch=True)
    p.write()


def lab_row(p, y, caption, stem, date_column=None, rev_column=None, kind="text",
            result_column=None, height=0.17, choices=()):
    """One lab: its caption, date, result and reviewer's initials; where the next starts."""
    p.text(0.04, y + 0.03, 2.2, height - 0.03, caption, size=CAPTION)
    p.field(date_column or stem + "DATE", 2.3, y + 0.015, 0.75, 0.14, align="taCenter")
    p.field(rev_column or stem + "REV", 6.6, y + 0.015, 0.46, 0.14, align="taCenter")
    column = result_column or stem + "RES"
    x = 3.14
    if kind in ("text", "upper"):
        p.field(column, x, y + 0.015, 3.4, 0.14)
    elif kind == "frame":
        for code, text, w in choices:
            # A frame round the printed choice whose code the column holds.
            p.text(x, y + 0.015, w, 0.14, text, name="%s_%s" % (column, code), size=CAPTION,
                   wrap=False, align="taCenter")
            x += w + 0.05
            if column == "ILBLOODTYPERES":
                p.field("ILBLOODTYPESIGN_%s" % code, x - 0.05, y + 0.015, 0.12, 0.14,
                        bold=True)
                x += 0.1
        # A code none of the choices stands for is printed as stored.
        p.field(column + "_OTHER", x, y + 0.015, 6.5 - x, 0.14)
    p.hline(0, y + height, 7.1)
    return y + height


def form_d():
    p = Page("ACOGv5FormD.layout", "Antepartum Record (Form D)", "rbTitle", "TitleBand1")
    p.form_page("D")
    name_cell(p)
    y = 1.72
    top = y
    p.text(2.3, y + 0.04, 0.75, 0.12, "DATE", bold=True, wrap=False, align="taCenter")
    p.text(3.14, y + 0.04, 3.3, 0.12, "RESULT", bold=True, wrap=False, align="taCenter")
    p.text(6.58, y + 0.04, 0.5, 0.12, "REVIEWED", bold=True, wrap=False, align="taCenter")
    y += 0.2
    p.hline(0, y, 7.1)

    def section(caption):
        nonlocal y
        p.text(0.04, y + 0.03, 2.2, 0.12, caption, size=TITLE, bold=True, wrap=False)
        p.hline(0, y + 0.17, 7.1)
        y += 0.17

    def row(*args, **kw):
        nonlocal y
        y = lab_row(p, y, *args, **kw)

    def hct_hgb(caption, stem):
        nonlocal y
        row(caption, stem, kind=None)
        for i, (suffix, unit) in enumerate((("HCT", "%"), ("HGB", "g/dL"))):
            x = 3.14 + i * 1.2
            p.field("%sRES%s" % (stem, suffix), x, y - 0.155, 0.45, 0.14, align="taRightJustify")
            p.text(x + 0.48, y - 0.14, 0.4, 0.12, unit, wrap=False)

    section("INITIAL LABS")
    row("BLOOD TYPE", "ILBLOODTYPE", kind="frame",
        choices=(("A", "A", 0.16), ("B", "B", 0.16), ("C", "AB", 0.22), ("O", "O", 0.16)))
    row("D (Rh) TYPE", "ILDTYPE", kind="upper")
    row("ANTIBODY SCREEN", "ILANTIBODY", kind="upper")
    hct_hgb("HCT/HGB", "ILHCTHGB")
    row("PAP TEST", "ILPAPTEST", kind=None)
    p.text(3.14, y - 0.155, 0.5, 0.14, "NORMAL/", name="ILPAPTESTRESOTHER_NORMAL", size=CAPTION,
           wrap=False, align="taCenter")
    p.text(3.69, y - 0.155, 0.62, 0.14, "ABNORMAL/", name="ILPAPTESTRESOTHER_ABNORMAL",
           size=CAPTION, wrap=False, align="taCenter")
    p.field("ILPAPTESTRESOTHER_OTHER", 4.36, y - 0.155, 1.4, 0.14, align="taCenter")
    row("RUBELLA", "ILRUBELLA")
    row("VDRL", "ILVDRL", kind="upper")
    row("URINE CULTURE/SCREEN", "ILURINE")
    row("HBsAg", "ILHBSAG", kind="upper")
    row("HIV COUNSELING/TESTING*", "ILHIV", kind="frame",
        choices=(("P", "POS.", 0.32), ("N", "NEG.", 0.32), ("D", "DECLINED", 0.55)))
    section("OPTIONAL LABS")
    row("HGB ELECTROPHORESIS", "OLHGB", kind="frame",
        choices=tuple((str(i + 1), t, 0.22) for i, t in
                      enumerate(("AA", "AS", "SS", "AC", "SC", "AF", "A2"))))
    row("PPD", "OLPPD", kind="upper")
    row("CHLAMYDIA", "OLCHLAMYDIA", kind="upper")
    row("GONORRHEA", "OLGONORRHEA", kind="upper")
    row("GENETIC SCREENING TESTS (SEE FORM B)", "OLGENETIC", kind="upper")
    row("OTHER", "OLOTHER", kind="upper")
    section("8-18-WEEK LABS")
    row("ULTRASOUND", "W8ULTRASOUND")
    row("MSAFP/MULTIPLE MARKERS", "W8MSAFP", kind="upper")
    row("AMNIO/CVS", "W8AMINIO")
    row("KARYOTYPE", "W8KARYOTYPE", result_column="W8KARYOTYPERESOTHER")
    row("AMINOTIC FLUID (AFP)", "W8AMNIOTIC", kind=None, height=0.27)
    for i, (code, text) in enumerate((("N", "NORMAL"), ("A", "ABNORMAL"))):
        x = 3.14 + i * 0.8
        p.text(x, y - 0.26, 0.7, 0.11, text, wrap=False, align="taCenter")
        p.field("W8AMNIOTICRES_" + code, x, y - 0.15, 0.7, 0.14, bold=True, align="taCenter")
    p.field("W8AMNIOTICRES_OTHER", 4.8, y - 0.15, 1.7, 0.14)
    section("24-28-WEEK LABS")
    hct_hgb("HCT/HGB", "W24HCTHGB")
    row("DIABETES SCREEN", "W24DIABETES", kind=None)
    p.field("W24DIABETESRES", 3.14, y - 0.155, 1.1, 0.14, align="taRightJustify")
    p.text(4.28, y - 0.14, 0.5, 0.12, "1 HOUR", wrap=False)
    row("GTT (IF SCREEN ABNORMAL)", "W24GTT", kind=None)
    for i, (suffix, caption) in enumerate((("FBS", "FBS"), ("1HOUR", "1 HOUR"),
                                           ("2HOUR", "2 HOUR"), ("3HOUR", "3 HOUR"))):
        x = 3.14 + i * 0.85
        p.field("W24GTTRES" + suffix, x, y - 0.155, 0.4, 0.14, align="taRightJustify")
        p.text(x + 0.43, y - 0.14, 0.4, 0.12, caption, wrap=False)
    row("D (Rh) ANTIBODY SCREEN", "W24DANTIBODY", kind="upper")
    row("ANTI-D IMMUNE GLOBULIN (RhIG) GIVEN (28 WKS)", "W24RHIG", kind="upper", height=0.24)
    section("32-36-WEEK LABS")
    hct_hgb("HCT/HGB (RECOMMENDED)", "W32HCTHGB")
    row("ULTRASOUND", "W32ULTRASOUND", kind="upper")
    row("VDRL", "W32VDRL", kind="upper")
    row("GONORRHEA", "W32GONORRHEA", kind="upper")
    row("CHLAMYDIA", "W32CHLAMYDIA", kind="upper")
    row("GROUP B STREP (CULTURE STRATEGY, 35-37 WEEKS)", "W32GROUPB", kind="upper",
        height=0.24)
    if y > 8.52:
        raise SystemExit("Form D's labs run to %.2f in" % y)
    p.box(0, top, 7.1, y - top)
    for x in (2.27, 3.1, 6.55):
        p.vline(x, top, y - top)

    p.comment_box("LABCOMMENTS", "COMMENTS/ADDITIONAL LABS", 0, 8.6, 7.1, 1.0)
    p.text(0, 9.7, 2.1, 0.13, "PROVIDER SIGNATURE (AS REQUIRED)", bold=True, wrap=False)
    p.field("SIGNEDUSERID", 2.15, 9.69, 4.95)
    p.hline(2.15, 9.85, 4.95)
    p.text(0, 9.88, 4.0, 0.11, "* Check state requirements before recording results.",
           wrap=False)
    p.write()


def form_e():
    p = Page("ACOGv5FormE.layout", "Antepartum Record (Form E)", "rbTitle", "TitleBand1")
    p.form_page("E")
    name_cell(p)
    trimesters = (
        ("FIRST TRIMESTER", (
            ("HIV AND OTHER ROUTINE PRENATAL TESTS", "FTHIV"),
            ("RISK FACTORS IDENTIFIED BY PRENATAL HISTORY", "FTRISKFACTORS"),
            ("ANTICIPATED COURSE OF PRENATAL CARE", "FTCOURSEOFCARE"),
            ("NUTRITION AND WEIGHT GAIN COUNSELING", "FTNUTRITION"),
            ("TOXOPLASMOSIS PRECAUTIONS (CATS/RAW MEAT)", "FTTOXOPLASMOSIS"),
            ("SEXUAL ACTIVITY", "FTSEXUALACTIVITY"), ("EXERCISE", "FTEXERCISE"),
            ("ENVIRONMENTAL/WORK HAZARDS", "FTWORKHAZ"), ("TRAVEL", "FTTRAVEL"),
            ("TOBACCO (ASK, ADVISE, ASSESS, ASSIST, AND ARRANGE)", "FTTOBACCO"),
            ("ALCOHOL", "FTALCOHOL"), ("ILLICIT/RECREATIONAL DRUGS", "FTILLICITDRUGS"),
            ("USE OF ANY MEDICATIONS (INCLUDING SUPPLEMENTS, VITAMINS, HERBS, OR OTC DRUGS)",
             "FTMEDICATIONS"),
            ("INDICATIONS FOR ULTRASOUND", "FTULTRASOUND"),
            ("DOMESTIC VIOLENCE", "FTDOMESTICVIOLENCE"), ("SEAT BELT USE", "FTSEATBELTUSE"),
            ("CHILDBIRTH CLASSES/HOSPITAL FACILITIES", "FTCLASSES"))),
        ("SECOND TRIMESTER", (
            ("SIGNS AND SYMPTOMS OF PRETERM LABOR", "STPRETERMLABOR"),
            ("ABNORMAL LAB VALUES", "STABNORMALLABS"), ("INFLUENZA VACCINE", "STFLUVACCINE"),
            ("SELECTING A PEDIATRICIAN", "STPEDIATRICIAN"),
            ("POSTPARTUM FAMILY PLANNING/TUBAL STERILIZATION", "STPOSTPARTUM"))),
        ("THIRD TRIMESTER", (
            ("ANESTHESIA/ANALGESIA PLANS", "TTANESTHESIA"),
            ("FETAL MOVEMENT MONITORING", "TTFETALMOVEMENT"), ("LABOR SIGNS", "TTLABORSIGNS"),
            ("VBAC COUNSELING", "TTVBAC"),
            ("SIGNS AND SYMPTOMS OF PREGNANCY-INDUCED HYPERTENSION", "TTHYPERTENSION"),
            ("POSTTERM COUNSELING", "TTPOSTTERM"), ("CIRCUMCISION", "TTCIRCUMCISION"),
            ("BREAST OR BOTTLE FEEDING", "TTBREASTFEEDING"),
            ("POSTPARTUM DEPRESSION", "TTPOSTDEPR"), ("NEWBORN CAR SEAT", "TTNEWBORNCARSEAT"),
            ("FAMILY MEDICAL LEAVE OR DISABILITY FORMS", "TTFAMILYLEAVE"))))
    y = 1.72
    topics = sum(len(t) for _, t in trimesters)
    row = 0.165
    height = 0.3 + len(trimesters) * 0.17 + topics * row
    p.box(0, y, 7.1, height)
    for x in (4.6, 5.75):
        p.vline(x, y, height)
    p.text(0.04, y + 0.04, 2.5, 0.12, "PLANS/EDUCATION", size=TITLE, bold=True, wrap=False)
    p.text(4.63, y + 0.09, 1.1, 0.12, "COMPLETED", bold=True, wrap=False, align="taCenter")
    p.text(5.78, y + 0.02, 1.3, 0.12, "NEED FOR", bold=True, wrap=False, align="taCenter")
    p.text(5.78, y + 0.14, 1.3, 0.12, "FURTHER DISCUSSION", bold=True, wrap=False,
           align="taCenter")
    y += 0.3
    for title, items in trimesters:
        p.hline(0, y, 7.1)
        p.text(0.04, y + 0.03, 2.5, 0.12, title, size=TITLE, bold=True, wrap=False)
        y += 0.17
        for caption, stem in items:
            p.hline(0, y, 7.1)
            p.text(0.1, y + 0.03, 4.45, 0.12, caption, size=5.5, wrap=False)
            p.check(stem, 4.7, y + 0.04)
            p.field(stem + "DATE", 4.85, y + 0.01, 0.85, 0.14, align="taCenter")
            p.field(stem + "NFD", 5.8, y + 0.01, 1.25, 0.14)
            y += row
    if y > 8.15:
        raise SystemExit("Form E's topics run to %.2f in" % y)

    p.comment_box("PREGREQUESTS", "REQUESTS", 0, 8.2, 7.1, 1.0)
    y = 9.3
    for caption, stem in (("TUBAL STERILIZATION CONSENT SIGNED", "TUBALSTERCONSENT"),
                          ("HISTORY AND PHYSICAL HAS BEEN SENT TO HOSPITAL, IF APPLICABLE",
                           "HANDPHOSPITAL")):
        p.text(0, y + 0.02, 4.2, 0.13, caption, bold=True, wrap=False)
        p.field(stem + "DATE", 4.35, y, 1.2, align="taCenter")
        p.hline(4.35, y + 0.16, 1.2)
        p.text(4.35, y + 0.18, 1.2, 0.1, "DATE", wrap=False, align="taCenter")
        p.field(stem + "INIT", 5.8, y, 1.2, align="taCenter")
        p.hline(5.8, y + 0.16, 1.2)
        p.text(5.8, y + 0.18, 1.2, 0.1, "INITIALS", wrap=False, align="taCenter")
        y += 0.33
    p.write()


def comment_overflow():
    p = Page("PregnancyCommentOverflow.layout", "Additional Comments", "rbPageHeader",
             "PageHeaderBand1", 0.4, options="[FirstPageHeader, LastPageFooter]")
    p.text(0, 0, 0.45, 0.14, "Patient", size=VALUE, wrap=False)
    p.field("HEADERPATIENT", 0.47, 0, 2.6, 0.3, bold=True)
    p.text(3.1, 0, 0.55, 0.14, "Provider", size=VALUE, wrap=False)
    p.field("HEADERPROVIDER", 3.65, 0, 3.05, 0.3, bold=True)
    p.text(6.8, 0, 0.3, 0.14, "Page", size=VALUE, wrap=False)
    p.field("PAGENUMBER", 7.1, 0, 0.4, 0.14, bold=True)
    p.hline(0, 0.33, 7.5)
    p.band("DetailBand1", "rbDetail", 0.45, stretch=True)
    p.field("ENTRYTITLE", 0, 0.05, 7.5, 0.15, bold=True)
    p.field("ENTRYTEXT", 0, 0.22, 7.5, 0.15, stretch=True)
    p.write()


POST_WIDTH = 7.5
CONTACTS_ON_PAGE = 12
CONTACTS_ON_SHEET = 40


def post_page(file_name, title, heading):
    p = Page(file_name, title, "rbDetail", "DetailBand1")
    p.header(POST_WIDTH)
    p.text(0, 0.38, POST_WIDTH, 0.22, heading, size=12, bold=True, wrap=False, align="taCenter")
    return p


def section(p, y, caption):
    p.hline(0, y, POST_WIDTH)
    p.text(0, y + 0.03, POST_WIDTH, 0.13, caption, size=TITLE, bold=True, wrap=False)
    return y + 0.19


def choices(p, x, y, items):
    """Check boxes with their captions in a row; the x after the last."""
    for name, caption in items:
        x += p.choice(name, caption, x, y) + 0.08
    return x


def labelled(p, x, y, caption, name, w, h=0.15):
    """A caption with its field after it, underlined; the x after the field."""
    width = text_width(caption, CAPTION) + 0.06
    p.text(x, y + 0.02, width, 0.13, caption, wrap=False)
    p.field(name, x + width, y, w, h)
    p.hline(x + width, y + 0.16, w)
    return x + width + w + 0.12


def memo(p, x, y, caption, name, w, h):
    p.box(x, y, w, h)
    p.text(x + 0.03, y + 0.015, w - 0.06, 0.1, caption, wrap=False)
    p.field(name, x + 0.04, y + 0.13, w - 0.08, h - 0.15)


def signature(p, y):
    p.text(0, y + 0.02, 2.2, 0.13, "PROVIDER SIGNATURE (AS REQUIRED)", bold=True, wrap=False)
    p.field("SIGNEDUSERID", 2.25, y, POST_WIDTH - 2.25)
    p.hline(2.25, y + 0.16, POST_WIDTH - 2.25)


def contact_rows(p, y, count, row=0.19):
    p.text(0.05, y, 0.9, 0.12, "DATE", bold=True, wrap=False)
    p.text(1.05, y, 2.0, 0.12, "COMMENT", bold=True, wrap=False)
    y += 0.15
    for n in range(1, count + 1):
        p.field("lblIntContactDate%d" % n, 0.05, y, 0.9, 0.15)
        p.field("lblIntContactComment%d" % n, 1.05, y, POST_WIDTH - 1.1, 0.15)
        p.hline(0, y + 0.17, POST_WIDTH)
        y += row
    return y


def postpartum_1():
    p = post_page("ACOGPostPartum1.layout", "Postpartum Record (Discharge)",
                  "DISCHARGE/POSTPARTUM FORM")
    y = 0.68
    p.cell(0, y, 1.3, 0.3, "DELIVERY DATE", "ACTUALDELIVERYDATE")
    p.cell(1.3, y, 2.9, 0.3, "HOSPITAL", "PLACEOFDELIVERY")
    p.cell(4.2, y, 1.3, 0.3, "DISCHARGE DATE", "DISCHARGEDATE")
    p.cell(5.5, y, 2.0, 0.3, "PEDIATRICIAN", "PEDIATRICIAN")
    y = section(p, 1.06, "DELIVERY INFORMATION")
    p.text(0, y + 0.02, 0.75, 0.13, "DELIVERY AT ", wrap=False)
    p.field("GAWEEKS", 0.75, y, 0.4, align="taCenter")
    p.hline(0.75, y + 0.16, 0.4)
    p.text(1.2, y + 0.02, 0.45, 0.13, "WEEKS", wrap=False)
    y += 0.2
    choices(p, 0, y, (("DELVAGINAL", "VAGINAL"), ("DELVAGINALSVD", "SVD"),
                      ("DELVAGINALVACUUM", "VACUUM"), ("DELVAGINALFORCEPS", "FORCEPS"),
                      ("DELVAGINALEPISIOTOMY", "EPISIOTOMY"),
                      ("DELVAGINALLACERATIONS", "LACERATIONS"), ("DELVAGINALVBAC", "VBAC")))
    y += 0.2
    x = choices(p, 0, y, (("DELCESAREAN", "CESAREAN"), ("DELCESAREANPRIMARY", "PRIMARY (For")))
    p.field("DELCESAREANPRIMARYFOR", x - 0.05, y, 1.6)
    p.hline(x - 0.05, y + 0.16, 1.6)
    p.text(x + 1.57, y, 0.08, 0.13, ")", wrap=False)
    choices(p, x + 1.75, y, (("DELCESAREANELECTIVE", "REPEAT-ELECTIVE"),
                             ("DELCESAREANVBAC", "REPEAT-UNSUCCESSFUL VBAC")))
    y += 0.2
    choices(p, 0, y, (("DELINCISION", "INCISION"),
                      ("DELINCISIONLOWTRANSVERSE", "LOW TRANSVERSE"),
                      ("DELINCISIONLOWVERTICAL", "LOW VERTICAL"),
                      ("DELINCISIONCLASSICAL", "CLASSICAL")))
    y += 0.2
    p.text(0, y, 1.3, 0.13, "TUBAL STERILIZATION", wrap=False)
    choices(p, 1.35, y, (("TUBALSTERILIZATION_YES", "YES"), ("TUBALSTERILIZATION_NO", "NO")))
    labelled(p, 3.6, y, "DELIVERED BY", "DELIVEREDBY", 3.0)
    y += 0.22
    memo(p, 0, y, "NOTES", "PREGNANCYCOMMENTS", POST_WIDTH, 0.4)
    y += 0.45
    p.text(0, y, 0.55, 0.13, "LABOR", bold=True, wrap=False)
    choices(p, 0.6, y, (("LABOR_N", "NONE"), ("LABOR_S", "SPONTANEOUS"), ("LABOR_I", "INDUCED"),
                        ("LABOR_A", "AUGMENTED")))
    y += 0.2
    p.text(0, y, 0.75, 0.13, "ANESTHESIA", bold=True, wrap=False)
    choices(p, 0.8, y, (("ANESTHESIA_N", "NONE"), ("ANESTHESIA_L", "LOCAL/PUDENDAL"),
                        ("ANESTHESIA_E", "EPIDURAL"), ("ANESTHESIA_S", "SPINAL"),
                        ("ANESTHESIA_G", "GENERAL"), ("ANESTHESIA_O", "OTHER")))
    y = section(p, y + 0.22, "POSTPARTUM INFORMATION")
    p.text(0, y, 0.95, 0.13, "COMPLICATIONS", wrap=False)
    x = choices(p, 1.0, y, (("COMPNONE", "NONE"), ("COMPHEMORRAHAGE", "HEMORRHAGE"),
                            ("COMPINFECTION", "INFECTION"), ("COMPHYPERTENSION", "HYPERTENSION"),
                            ("COMPOTHER_YES", "OTHER")))
    p.field("COMPOTHER", x, y, POST_WIDTH - x)
    p.hline(x, y + 0.16, POST_WIDTH - x)
    y = section(p, y + 0.22, "NEONATAL INFORMATION")
    x = labelled(p, 0, y, "NAME OF BABY", "BABYSNAME", 2.2)
    p.text(x, y, 0.3, 0.13, "SEX", wrap=False)
    x = choices(p, x + 0.3, y, (("SEX_M", "MALE"), ("SEX_F", "FEMALE")))
    p.text(x, y, 0.9, 0.13, "CIRCUMCISION", wrap=False)
    choices(p, x + 0.9, y, (("NEOCIRCUMSIZED_YES", "YES"), ("NEOCIRCUMSIZED_NO", "NO")))
    y += 0.22
    labelled(p, 0, y, "BIRTH WEIGHT", "BIRTHWEIGHT", 0.8)
    y += 0.22
    p.text(0, y, 0.8, 0.13, "DISPOSITION", wrap=False)
    choices(p, 0.85, y, (("NEODISPOSITION_H", "HOME WITH MOTHER"), ("NEODISPOSITION_T", "TRANSFER"),
                         ("NEODISPOSITION_S", "STILL BIRTH"), ("NEODISPOSITION_I", "IN HOSPITAL"),
                         ("NEODISPOSITION_N", "NEONATAL DEATH"), ("NEODISPOSITION_O", "OTHER")))
    y += 0.2
    memo(p, 0, y, "COMPLICATIONS/ANOMALIES", "NEOCOMPLICATIONS", POST_WIDTH, 0.45)
    y = section(p, y + 0.5, "MATERNAL INFORMATION")
    x = labelled(p, 0, y, "MEDICATIONS", "MIMEDICATIONS", 3.6)
    labelled(p, x, y, "HGB/HCT LEVEL", "MIHGBHCTLEVEL", POST_WIDTH - x - 0.95)
    y += 0.22
    p.text(0, y, 1.3, 0.13, "IMMUNIZATIONS GIVEN", wrap=False)
    x = choices(p, 1.35, y, (("IMMANTID", "ANTI-D IMMUNE GLOBULIN"), ("IMMRUBELLA", "RUBELLA"),
                             ("IMMOTHER_YES", "OTHER")))
    p.field("IMMOTHER", x, y, POST_WIDTH - x, 0.3)
    y += 0.32
    p.text(0, y, 1.05, 0.13, "FEEDING METHOD", wrap=False)
    x = choices(p, 1.1, y, (("MIFEEDINGMETHOD_R", "BREAST"), ("MIFEEDINGMETHOD_B", "BOTTLE")))
    labelled(p, x + 0.2, y, "CONTRACEPTIVE METHOD (IF APPLICABLE)", "MICONTRACEPTION",
             POST_WIDTH - x - 2.6)
    y += 0.22
    memo(p, 0, y, "DIAGNOSTIC STUDIES PENDING", "MISTUDIESPENDING", POST_WIDTH, 0.4)
    y += 0.45
    p.text(0, y, 2.8, 0.13, "SECONDARY DIAGNOSIS/PREEXISTING CONDITIONS", wrap=False)
    x = choices(p, 2.85, y, (("SECDIAGASTHMA", "ASTHMA"), ("SECDIAGDIABETES", "DIABETES"),
                             ("SECDIAGHYPERTENSION", "HYPERTENSION"), ("SECDIAGOTHER_YES", "OTHER")))
    p.field("SECDIAGOTHER", x, y, POST_WIDTH - x)
    p.hline(x, y + 0.16, POST_WIDTH - x)
    y = section(p, y + 0.22, "FOLLOW-UP APPT")
    x = labelled(p, 0, y, "DATE", "FUDATE", 1.0)
    labelled(p, x, y, "LOCATION", "FULOCATION", POST_WIDTH - x - 0.62)
    y += 0.2
    memo(p, 0, y, "OTHER", "FUOTHER", POST_WIDTH, 0.35)
    y = section(p, y + 0.4, "INTERIM CONTACTS")
    y = contact_rows(p, y, CONTACTS_ON_PAGE, row=0.17)
    signature(p, y + 0.06)
    if y + 0.25 > 10.0:
        raise SystemExit("The postpartum form runs to %.2f in" % (y + 0.25))
    p.write()


def postpartum_2():
    p = post_page("ACOGPostPartum2.layout", "Postpartum Record (Visit)", "POSTPARTUM VISIT")
    y = 0.68
    p.cell(0, y, 1.2, 0.3, "DATE", "POSTPARTUMVISITDATE")
    p.cell(1.2, y, 3.0, 0.3, "LAB STUDIES REQUESTED", "LABSTUDIES")
    p.cell(4.2, y, 1.5, 0.3, "HGB/HCT", "HGBHCT")
    p.cell(5.7, y, 1.8, 0.3, "LAST PAP TEST", "LASTPAPTESTDATE")
    y += 0.3
    p.cell(0, y, 2.5, 0.3, "FEEDING METHOD", "FEEDINGMETHOD")
    p.cell(2.5, y, 5.0, 0.3, "CONTRACEPTIVE METHOD", "CONTRACEPTION")
    y += 0.3
    p.cell(0, y, 3.75, 0.3, "POSTPARTUM DEPRESSION SCREENING", "DEPRESSIONSCREENING")
    p.cell(3.75, y, 3.75, 0.3, "INTIMATE PARTNER VIOLENCE SCREENING", "VIOLENCESCREENING")
    y += 0.36
    memo(p, 0, y, "INTERIM HISTORY", "INTERIMHISTORY", POST_WIDTH, 0.6)
    y = section(p, y + 0.66, "PHYSICAL EXAM")
    x = labelled(p, 0, y, "BP", "PEBP", 0.9)
    labelled(p, x, y, "WT", "PEWEIGHT", 0.8)
    y += 0.22
    p.text(2.2, y, 0.6, 0.12, "NORMAL", bold=True, wrap=False, align="taCenter")
    p.text(2.9, y, 2.0, 0.12, "FINDINGS", bold=True, wrap=False)
    y += 0.15
    for caption, column in (("BREASTS", "PEBREASTS"), ("ABDOMEN", "PEABDOMEN"),
                            ("EXTERNAL GENITALS", "PEEXTERNALGENITALS"), ("VAGINA", "PEVAGINA"),
                            ("CERVIX", "PECERVIX"), ("UTERUS", "PEUTERUS"),
                            ("ADNEXA", "PEADNEXA"), ("RECTAL-VAGINAL", "PERECTAL")):
        p.text(0.1, y + 0.02, 2.0, 0.13, caption, wrap=False)
        p.check(column + "_NORMAL", 2.45, y + 0.04)
        p.field(column, 2.9, y, POST_WIDTH - 2.9)
        p.hline(0, y + 0.18, POST_WIDTH)
        y += 0.2
    y += 0.05
    p.text(0, y, 0.65, 0.13, "PAP TEST", wrap=False)
    choices(p, 0.7, y, (("PEPAPTEST_YES", "YES"), ("PEPAPTEST_NO", "NO")))
    y += 0.22
    memo(p, 0, y, "COMMENT", "MISCCOMMENTS", POST_WIDTH, 0.5)
    y += 0.56
    x = labelled(p, 0, y, "ALLERGIES", "ALLERGIES", 6.7)
    y += 0.22
    x = labelled(p, 0, y, "MEDICATIONS/CONTRACEPTION", "MEDICATIONS", 4.6)
    choices(p, x, y, (("MEDICATIONSDISPENSED_YES", "DISPENSED"),))
    y = section(p, y + 0.24, "INTERVAL CARE RECOMMENDATIONS")
    memo(p, 0, y, "FOR GENERAL HEALTH PROMOTION", "ICGENERALHEALTH", 3.7, 0.9)
    memo(p, 3.8, y, "FOR REPRODUCTIVE HEALTH PROMOTION", "ICREPRODUCTIVEHEALTH", 3.7, 0.9)
    y += 0.98
    labelled(p, 0, y, "RETURN VISIT", "RETURNVISITDATE", 1.2)
    y += 0.22
    memo(p, 0, y, "REFERRALS", "REFERRALS", POST_WIDTH, 0.5)
    y += 0.58
    labelled(p, 0, y, "EXAMINED BY", "EXAMINEDBY", 3.5)
    y += 0.26
    signature(p, y)
    if y + 0.2 > 10.0:
        raise SystemExit("The postpartum visit runs to %.2f in" % (y + 0.2))
    p.write()


def postpartum_contacts():
    p = post_page("ACOGPostPartumContacts.layout", "Postpartum Record (Interim Contacts)",
                  "INTERIM CONTACTS (CONTINUED)")
    contact_rows(p, 0.7, CONTACTS_ON_SHEET, row=0.22)
    p.write()


if __name__ == "__main__":
    form_a()
    form_b()
    form_c()
    form_d()
    form_e()
    comment_overflow()
    postpartum_1()
    postpartum_2()
    postpartum_contacts()
    if TOO_WIDE:
        raise SystemExit("Captions wider than their places:\n" + "\n".join(TOO_WIDE))
