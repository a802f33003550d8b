#pragma once
// Small order lists of both services for the Online Orders tests.
#include <QtCore/QString>

namespace onlineorders::fixtures {

// Two orders of the online-order service; the first has two items.
inline const QString kJsonTwoOrders = QStringLiteral(R"( {"total_orders":"2","orders":[
 {"order_id":"1001","order_date":"2026-12-27 18:02","store_name":"Corner Deli","store_url":"deli.example",
  "firstname":"Thandi","lastname":"Nkosi","telephone":"0821234567","payment_method":"Online",
  "delivery_terms":"Delivery","order_user_comments":"Ring twice","order_status":"Received","total":"123.455",
  "items":[{"quantity":2,"name":" Flat White ","total":"40.5","itemcode":" FW1 "},
           {"quantity":1.5,"name":"Bagel","total":82.955,"itemcode":"BG2"}],
  "deliveryAddress":{"shipping_company":"Acme","shipping_address_1":"1 Long St","shipping_address_2":"Unit 4",
                     "shipping_city":"Cape Town","province_name":"Western Cape"}},
 {"order_id":"1002","store_url":"shop.example","firstname":"Sam","lastname":"Lee","total":"5","items":[],
  "deliveryAddress":{}}]} )");

// A marketplace list: the record count, then one order whose first child is skipped.
inline const QString kXmlOneOrder = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<orders>
  <total_records>1</total_records>
  <order>
    <order_number_row>1</order_number_row>
    <order_id>O000042</order_id>
    <order_status>4</order_status>
    <order_payment_method>7</order_payment_method>
    <order_delivery_method>2</order_delivery_method>
    <oua_order_status>4</oua_order_status>
    <oua_buyer_name>Ann Dube</oua_buyer_name>
    <billingAddress>
      <oua_address1>5 Hill Rd</oua_address1>
      <oua_city>Lusaka</oua_city>
    </billingAddress>
    <items>
      <is_product_cancelled>0</is_product_cancelled>
      <product_name>Maize Meal 10kg</product_name>
      <product_quantity>2</product_quantity>
    </items>
    <items>
      <is_product_cancelled>1</is_product_cancelled>
      <product_name>Cooking Oil</product_name>
      <product_quantity>1</product_quantity>
    </items>
  </order>
</orders>
)");

}  // namespace onlineorders::fixtures
