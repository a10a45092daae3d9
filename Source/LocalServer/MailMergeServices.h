#pragma once

class TLocalServer;

// "MailMergeSvc": the mail-merge templates (MailMerg) and their user variables (MailMUsr), the
// template manager's search, and the delete that takes the template's variables and document
// object with it; "MailMergeCriteriaCoreSvc": the patients of a stored data-mining run, for the
// sessions that may view the templates.
void RegisterMailMergeServices(TLocalServer &server);
