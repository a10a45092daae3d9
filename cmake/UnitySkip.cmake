# Units compiled on their own instead of in a unity batch: their file-local names (a helper
# class or function in an anonymous namespace, a static) clash with another unit's of the same
# target. Renaming the clash takes a unit off this list. Paths from the source root.
set(_kv_unity_skip
    Benchmarks/ZOLTSrc/ZOLTShared/ZOLTFastXMLWriterBench.cpp
    Source/Client/Main/uAbout.cpp
    Source/Client/Main/uConfigPersonalSettings.cpp
    Source/Client/Main/uConnectionsAdmin.cpp
    Source/Client/Main/uInitialSetup.cpp
    Source/Client/Main/uVersionInformation.cpp
    Source/Client/Packages/KVLib/Insurance/uInsuranceContactEditors.cpp
    Source/Client/Packages/KVLib/Insurance/uInsuranceEditor.cpp
    Source/Client/Packages/KVLib/Insurance/uInsuranceGroupEditor.cpp
    Source/Client/Packages/KVLib/Insurance/uInsuranceGroupManager.cpp
    Source/Client/Packages/KVLib/Insurance/uInsuranceManager.cpp
    Source/Client/Packages/KVLib/Insurance/uPatientInsuranceEditor.cpp
    Source/Client/Packages/KVLib/Insurance/uPatientInsuranceHistoryEditor.cpp
    Source/Client/Packages/KVLib/Patients/uPatientReports.cpp
    Source/LocalServer/InsuranceCompanyServices.cpp
    Source/LocalServer/LegacyDataService.cpp
    Source/LocalServer/LocalDataChanges.cpp
    Source/Platform/DA/DARemoteDataAdapter.cpp
    Source/Platform/RTL/ComponentStream.cpp
    Source/Platform/RTL/MaskUtils.cpp
    Source/Platform/UI/Forms.cpp
    Source/ZOLTSrc/Workflow/uZOLTWorkflowEditor.cpp
    Source/ZOLTSrc/Workflow/uZOLTWorkflowManager.cpp
    Source/ZOLTSrc/ZOLTClient/Administration/uAdministration.cpp
    Source/ZOLTSrc/ZOLTClient/CustomFields/uCustomFieldEditor.cpp
    Source/ZOLTSrc/ZOLTClient/Administration/uLogManager.cpp
    Source/ZOLTSrc/ZOLTClient/Application/uZOLTApp.cpp
    Source/ZOLTSrc/ZOLTClient/Administration/uZOLTConfigure.cpp
    Source/ZOLTSrc/ZOLTClient/CustomFields/uZOLTCustomFieldDefinitionEditor.cpp
    Source/ZOLTSrc/ZOLTClient/CustomFields/uZOLTCustomFieldEditor.cpp
    Source/ZOLTSrc/ZOLTClient/CustomFields/uZOLTCustomFieldValueEditorFrame.cpp
    Source/ZOLTSrc/ZOLTClient/Forms/uZOLTEditorBase.cpp
    Source/ZOLTSrc/ZOLTClient/Forms/uZOLTEditorDA.cpp
    Source/ZOLTSrc/ZOLTClient/Session/uZOLTEventDirector.cpp
    Source/ZOLTSrc/ZOLTClient/Forms/uZOLTFrame.cpp
    Source/ZOLTSrc/ZOLTClient/Administration/uZOLTGroupEditor.cpp
    Source/ZOLTSrc/ZOLTClient/PlugIns/uZOLTPlugInItemLinkEditor.cpp
    Source/ZOLTSrc/ZOLTClient/Configuration/uZOLTRegistry.cpp
    Source/ZOLTSrc/ZOLTClient/Administration/uZOLTRoleEditor.cpp
    Source/ZOLTSrc/ZOLTClient/Administration/uZOLTUserEditor.cpp
    Source/ZOLTSrc/ZOLTShared/uZOLTVersionLib.cpp
    Tests/Client/Packages/KVLib/Accounting/AccountingBalancesTest.cpp
    Tests/Client/Packages/KVLib/Patients/PatientDataEndToEndTest.cpp
    Tests/Client/Packages/KVLib/Accounting/PatientVisitListerTest.cpp
    Tests/LocalServer/DataChangeEventsTest.cpp
    Tests/LocalServer/DataTableColumnMapTest.cpp
    Tests/LocalServer/DataTableValidationTest.cpp
    Tests/LocalServer/FileServicesTest.cpp
    Tests/LocalServer/GroupPermissionsTest.cpp
    Tests/LocalServer/LegacyDataServiceTest.cpp
    Tests/LocalServer/LoginAuditAndExpiryTest.cpp
    Tests/LocalServer/LoginServicesTest.cpp
    Tests/LocalServer/MainProgramServicesTest.cpp
    Tests/LocalServer/ServerUnderAttackTest.cpp
    Tests/LocalServer/SqlExecutorTest.cpp
    Tests/LocalServer/SqlTranslationTest.cpp
    Tests/LocalServer/UserAdministrationTest.cpp
    Tests/Platform/RO/ROChannelsTest.cpp
    Tests/Platform/RO/ROSerializerTest.cpp
    Tests/Platform/RTL/StreamsTest.cpp
    Tests/Tools/KVContractGen/KVSchemaTest.cpp
    Tests/ZOLTSrc/ZOLTClient/Notifications/ZOLTNotificationsEndToEndTest.cpp
    Tests/ZOLTSrc/ZOLTClient/Session/ZOLTSessionEndToEndTest.cpp
    Tests/ZOLTSrc/ZOLTShared/ZOLTCSVTest.cpp
    Tests/ZOLTSrc/ZOLTShared/ZOLTCodeSiteManagerTest.cpp
    Tests/ZOLTSrc/ZOLTShared/ZOLTDataListTest.cpp
    Tests/ZOLTSrc/ZOLTShared/ZOLTDateTimeLibTest.cpp
    Tests/ZOLTSrc/ZOLTShared/ZOLTFastXMLWriterTest.cpp
    Tests/ZOLTSrc/ZOLTShared/ZOLTLibTest.cpp
    Tests/ZOLTSrc/ZOLTShared/ZOLTPersistentObjectsTest.cpp
    Tests/ZOLTSrc/ZOLTShared/ZOLTTempFileLibTest.cpp
    Tests/ZOLTSrc/ZOLTShared/ZOLTVersionLibTest.cpp
)

# Source file properties live in the folder that made the target, so the list is applied in
# every folder.
function(kv_apply_unity_skip)
    if(NOT KV_UNITY)
        return()
    endif()
    set(files)
    foreach(f IN LISTS _kv_unity_skip)
        list(APPEND files "${CMAKE_SOURCE_DIR}/${f}")
    endforeach()
    set(dirs "${CMAKE_SOURCE_DIR}")
    set(i 0)
    list(LENGTH dirs n)
    while(i LESS n)
        list(GET dirs ${i} d)
        get_property(sub DIRECTORY "${d}" PROPERTY SUBDIRECTORIES)
        list(APPEND dirs ${sub})
        list(LENGTH dirs n)
        math(EXPR i "${i} + 1")
    endwhile()
    set_source_files_properties(${files} DIRECTORY ${dirs}
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
