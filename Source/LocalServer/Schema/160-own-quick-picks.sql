-- Quick picks, their saved values and quick free texts belong to the user who saved them. The
-- rows move to tables of their own; the names the clients' SQL uses (ChTmpQPk, ChTmpQIt,
-- ChTxtQk) become views of the session user's rows on each connection of the clients' SQL
-- (Charts/QuickPickServices.cpp), so that no client reads or changes another user's.
ALTER TABLE ChTmpQPk RENAME TO TemplateQuickPicks;
ALTER TABLE ChTmpQIt RENAME TO TemplateQuickPickItems;
ALTER TABLE ChTxtQk RENAME TO QuickFreeTexts;
