#pragma once

class TLocalServer;

// "ImageTemplateSvc": the image templates' editor and manager tables under the key
// "ImageTemplates", and Delete, which removes a template and its picture together.
void RegisterImageTemplateServices(TLocalServer &server);
