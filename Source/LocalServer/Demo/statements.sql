-- The demo practice's statement messages (rich text) and options.
UPDATE STATESET SET
    STATEMENTMESSAGE = '{\rtf1\ansi Thank you for choosing Springfield Family Practice.  Questions about your bill?  Call us weekdays 8 to 5.\par}',
    DUNNING030 = '{\rtf1\ansi Payment is due on receipt of this statement.\par}',
    DUNNING3160 = '{\rtf1\ansi Your account is past due.  Please send your payment today.\par}',
    DUNNING6190 = '{\rtf1\ansi Your account is 60 days past due.  Please call us to arrange payment.\par}',
    DUNNING91120 = '{\rtf1\ansi Your account is 90 days past due.  Please pay the balance now.\par}',
    DUNNING121PLUS = '{\rtf1\ansi Your account is seriously past due.  Please call us at once.\par}',
    SHOWDIAGNOSIS = 'T', SUPPRESSDUNNINGDAYS = 10
WHERE STATESETID = 1;
