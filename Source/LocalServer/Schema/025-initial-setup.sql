-- The set-up steps a new practice works through, in the order the Initial Setup window lists
-- them. The provider step is complete while the practice has an active provider (the server
-- works it out); the others once they were executed.
INSERT INTO InitialSetupSteps (PlugInID, PlugInName, PlugInDescription, OrderID) VALUES
    ('NODOCTORS', 'Add a provider',
     'The practice has no provider yet. Visits, claims and the schedule need at least one.', 1),
    ('VERIFYOFFICEINFO', 'Verify the office information',
     'Check the name, address and phone numbers of the practice''s office, which statements ' ||
     'and claims print.', 2),
    ('CLOUDNOTCONFIGURED', 'Configure the cloud settings',
     'Review the cloud settings of the practice in the administration window.', 3);
UPDATE InitialSetupSteps SET OrderID = 4 WHERE PlugInID = 'DatabaseCheck';
